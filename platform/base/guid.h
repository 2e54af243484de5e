#pragma once
// GUIDs: class and interface identities, and their "{8-4-4-4-12}" text form.
#include <string>
#include <string_view>

#include "platform/base/hresult.h"

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
bool operator<(const GUID& a, const GUID& b);
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return a == b ? TRUE : FALSE; }
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace vl_detail {
constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : -1;
}
// Reads `digits` hex digits at s[pos]; false at anything else.
constexpr bool ReadHex(std::string_view s, size_t pos, int digits, uint32_t* out) {
  uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    int h = HexDigit(s[pos + i]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<uint32_t>(h);
  }
  *out = v;
  return true;
}
// The braced form, or the bare 36 characters; any case.
constexpr bool ParseGuid(std::string_view text, GUID* out) {
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}') return false;
    text = text.substr(1, 36);
  }
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return false;
  GUID g{};
  uint32_t v = 0;
  if (!ReadHex(text, 0, 8, &g.Data1)) return false;
  if (!ReadHex(text, 9, 4, &v)) return false;
  g.Data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, 14, 4, &v)) return false;
  g.Data3 = static_cast<uint16_t>(v);
  const size_t pos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, pos[i], 2, &v)) return false;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  *out = g;
  return true;
}
}  // namespace vl_detail

// A GUID from its text at compile time:
//   inline constexpr IID IID_IFoo = MakeGuid("{0123ABCD-4567-89EF-FEDC-BA9876543210}");
template <size_t N>
constexpr GUID MakeGuid(const char (&text)[N]) {
  static_assert(N == 39 || N == 37, "MakeGuid takes \"{8-4-4-4-12}\" or the bare 36 characters");
  GUID g{};
  if (!vl_detail::ParseGuid(std::string_view(text, N - 1), &g))
    throw "MakeGuid: malformed GUID text";  // stops compilation in a constant expression
  return g;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::wstring GuidToString(const GUID& g);
std::string GuidToUtf8(const GUID& g);
// Accepts the braced form, or the bare 36 characters; any case. FALSE on anything else.
BOOL GuidFromString(std::wstring_view text, GUID* out);
BOOL GuidFromUtf8(std::string_view text, GUID* out);
// A random (version 4) GUID.
HRESULT CoCreateGuid(GUID* out);
// A new random GUID in its braced text form; empty when none could be made.
std::wstring CreateGuidString();
