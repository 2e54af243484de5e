#include "platform/base/client_key_form.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAlnum(char c) { return IsUpper(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool IsWellFormedClientKey(const std::string& key) {
  if (key.size() != 40 || key[7] != '-') return false;
  for (size_t i = 0; i < 7; ++i)
    if (!IsUpper(key[i])) return false;
  for (size_t i = 8; i < 40; ++i)
    if (!IsAlnum(key[i])) return false;
  return true;
}
