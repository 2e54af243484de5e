#pragma once
// Texts written into a run script as Python source.
#include <string>

// A double-quoted Python string literal that evaluates to exactly `text`: backslash, quote and
// every control character are escaped, other characters stand as they are (the script is UTF-8).
std::wstring PythonStringLiteral(const std::wstring& text);
// A parameter list piece as recorded: empty or a decimal integer stays bare, anything else
// becomes one string literal.
std::wstring PythonRecordedParams(const std::wstring& params);
// An ASCII Python identifier (a method name the script may call).
bool IsPythonIdentifier(const std::wstring& name);
