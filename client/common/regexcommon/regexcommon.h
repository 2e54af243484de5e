#pragma once
// Regular expressions with the semantics the system's steps and identification properties
// were written for: case-sensitive, unanchored unless the pattern says "^"/"$" ("$" only at
// the very end), "\uXXXX" and "\xXX" escapes, the first match only. Patterns come from
// recorded steps and the service: a pattern that is invalid, or that would run away on a
// long text, ends in an error result, never in a crash, a hang or an exception.
#include <string>

#include "platform/base/hresult.h"
#include "platform/com/variant.h"

// The pattern is not a valid regular expression.
#define E_REGEX_SYNTAX VlHr(0x800A1399u)
// Matching gave up: the pattern backtracks without bound on this text.
#define E_REGEX_TOO_COMPLEX VlHr(0x800A001Cu)

// *result: whether the pattern occurs in the text. A text equal to the pattern always
// matches, whatever its special characters mean.
HRESULT RegexIsMatch(const std::wstring& text, const std::wstring& pattern, VARIANT_BOOL* result);
// *result: the first match; empty, with S_FALSE, when there is none.
HRESULT RegexGetMatch(const std::wstring& text, const std::wstring& pattern, std::wstring* result);
// Replaces the first match in *text. The replacement may name "$1".."$99", "$&" (the
// match), "$`" and "$'" (the text before and after it) and "$$".
HRESULT RegexReplace(std::wstring* text, const std::wstring& pattern, const std::wstring& replacement);
// In every match of the pattern, the first run of digits at or after the first `marker`
// (or anywhere in the match without one) is lowered by `offset`; a number that would
// fall below 1 stays as it is.
HRESULT RegexRenumber(std::wstring* text, const std::wstring& pattern, const std::wstring& marker, int offset);
