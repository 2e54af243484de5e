#include "platform/base/guid.h"

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/base/wide.h"

bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

std::string GuidToUtf8(const GUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

std::wstring GuidToString(const GUID& g) { return Utf8ToWide(GuidToUtf8(g)); }

BOOL GuidFromUtf8(std::string_view text, GUID* out) { return out && vl_detail::ParseGuid(text, out) ? TRUE : FALSE; }

BOOL GuidFromString(std::wstring_view text, GUID* out) {
  for (wchar_t c : text)
    if (c > 0x7f) return FALSE;
  return GuidFromUtf8(WideToUtf8(text), out);
}

std::wstring CreateGuidString() {
  GUID guid;
  return SUCCEEDED(CoCreateGuid(&guid)) ? GuidToString(guid) : std::wstring();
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
