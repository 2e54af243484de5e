#pragma once
// Small text helpers shared by the packages: numbers, words, menu texts, recent-file items.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

std::wstring IntToWString(int value);
std::wstring UIntToWString(unsigned int value);
// The non-empty pieces between separators, in order.
std::vector<std::wstring> SplitString(const std::wstring& text, wchar_t separator);
// Whether the two texts are equal when case is ignored.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b);
// Whether `word` equals one of the blank-separated words of `list`, ignoring case. False
// when either is null or the word is empty.
bool IsWordInList(const wchar_t* word, const wchar_t* list);
// The text up to its first tab, without "&" unless `keepAmpersands`.
std::wstring StripMenuText(const wchar_t* text, BOOL keepAmpersands);
// "&1: path" ... "&9: path", "1&0: path", then "11: path" ...; the path shortened with "..." to
// fit `maxLength` characters (1 or more), only its file name (0), or whole (below 0).
std::wstring FormatRecentFileItem(int maxLength, unsigned int index, const std::wstring& path);
// Appends `text` and a line end to the file (created when missing); each line feed is
// written as carriage return and line feed. FALSE when the file cannot be written.
BOOL AppendTextLine(const std::wstring& path, const char* text);
// 1 for the access-violation exception code 0xC0000005, else 0.
int IsAccessViolation(DWORD code);
