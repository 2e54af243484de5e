#pragma once
// The form URL encoding the clients apply to object descriptions, pictures and
// scripts: letters, digits and - _ . ~ stay, a blank becomes +, every other byte
// becomes % and two upper-case hexadecimal digits.
#include <string>

std::string UrlEncode(const std::string& text);
// "+" becomes a blank and "%" with two hexadecimal digits (either case) that byte;
// a "%" without two digits after it is kept as it stands.
std::string UrlDecode(const std::string& text);
