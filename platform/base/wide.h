#pragma once
// Wide text is std::wstring (UTF-32 on this platform); every wire, file and process
// boundary carries UTF-8. Invalid input never fails: it becomes U+FFFD.
#include <string>
#include <string_view>

std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);
// The system counts lengths and positions in UTF-16 units (a character outside the
// basic plane counts two).
size_t Utf16Length(std::wstring_view wide);
std::u16string WideToUtf16(std::wstring_view wide);
std::wstring Utf16ToWide(std::u16string_view utf16);
// Case and white space as the C library's wide classification sees them.
std::wstring ToLowerWide(std::wstring_view text);
std::wstring_view TrimWide(std::wstring_view text);
