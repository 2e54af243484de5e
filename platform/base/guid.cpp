#include "platform/base/guid.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/base/wide.h"

bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

std::string GuidToUtf8(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  return buf;
}

std::wstring GuidToString(const GUID& g) { return Utf8ToWide(GuidToUtf8(g)); }

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hex digits at text[pos].
bool ReadHex(std::string_view text, size_t pos, int digits, uint64_t* out) {
  uint64_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int h = HexValue(text[pos + i]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<uint64_t>(h);
  }
  *out = v;
  return true;
}

}  // namespace

BOOL GuidFromUtf8(std::string_view text, GUID* out) {
  if (!out) return FALSE;
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return FALSE;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return FALSE;
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return FALSE;
  uint64_t v;
  GUID g{};
  if (!ReadHex(text, 0, 8, &v)) return FALSE;
  g.Data1 = static_cast<uint32_t>(v);
  if (!ReadHex(text, 9, 4, &v)) return FALSE;
  g.Data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, 14, 4, &v)) return FALSE;
  g.Data3 = static_cast<uint16_t>(v);
  static const size_t kBytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePos[i], 2, &v)) return FALSE;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  *out = g;
  return TRUE;
}

BOOL GuidFromString(std::wstring_view text, GUID* out) {
  for (wchar_t c : text)
    if (c > 0x7f) return FALSE;
  return GuidFromUtf8(WideToUtf8(text), out);
}

HRESULT CoCreateGuid(GUID* out) {
  if (!out) return E_POINTER;
  thread_local std::mt19937_64 gen{std::random_device{}()};
  uint64_t a = gen(), b = gen();
  std::memcpy(out, &a, 8);
  std::memcpy(reinterpret_cast<char*>(out) + 8, &b, 8);
  out->Data3 = static_cast<uint16_t>((out->Data3 & 0x0FFF) | 0x4000);
  out->Data4[0] = static_cast<uint8_t>((out->Data4[0] & 0x3F) | 0x80);
  return S_OK;
}
