#include "client/ide/vantrel/dialogs/namecheck.h"

#include <cwctype>

bool IsValidName(const std::wstring& name) {
  return !name.empty() && name.find_first_of(L"\"%*/:<>?\\|") == std::wstring::npos;
}

std::wstring TrimName(const std::wstring& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}
