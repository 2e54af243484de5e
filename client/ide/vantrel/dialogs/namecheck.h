#pragma once
// The one rule for the names of new and renamed modules, folders, cases and test flows.
#include <string>

enum : size_t { kMaxItemNameLength = 50 };

// False for an empty text or one holding any of " % * / : < > ? \ |.
bool IsValidName(const std::wstring& name);
// The text without white space at both ends.
std::wstring TrimName(const std::wstring& text);
