#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/wide.h"

// Layout: a 32-bit byte count, then the characters, then a terminating zero character.
// The BSTR points at the first character.
namespace {

struct Prefix {
  uint32_t bytes;
  uint32_t pad;  // keeps the characters aligned for wchar_t
};

Prefix* PrefixOf(BSTR text) { return reinterpret_cast<Prefix*>(text) - 1; }

BSTR AllocateBytes(const void* data, size_t bytes) {
  if (bytes > 0xFFFFFFF0u) return nullptr;
  // Room for a whole number of characters plus the terminator, so odd byte lengths stay safe.
  size_t chars = (bytes + sizeof(OLECHAR) - 1) / sizeof(OLECHAR);
  auto* p = static_cast<Prefix*>(std::malloc(sizeof(Prefix) + (chars + 1) * sizeof(OLECHAR)));
  if (!p) return nullptr;
  p->bytes = static_cast<uint32_t>(bytes);
  p->pad = 0;
  BSTR text = reinterpret_cast<BSTR>(p + 1);
  std::memset(text, 0, (chars + 1) * sizeof(OLECHAR));
  if (data) std::memcpy(text, data, bytes);
  return text;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return AllocateBytes(text, std::wcslen(text) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  return AllocateBytes(text, static_cast<size_t>(length) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength) { return AllocateBytes(bytes, byteLength); }

void SysFreeString(BSTR text) {
  if (text) std::free(PrefixOf(text));
}

INT SysReAllocStringLen(BSTR* text, const OLECHAR* value, UINT length) {
  if (!text) return FALSE;
  BSTR fresh = SysAllocStringLen(value, length);
  if (!fresh) return FALSE;
  SysFreeString(*text);
  *text = fresh;
  return TRUE;
}

INT SysReAllocString(BSTR* text, const OLECHAR* value) {
  return SysReAllocStringLen(text, value, value ? static_cast<UINT>(std::wcslen(value)) : 0);
}

UINT SysStringByteLen(BSTR text) { return text ? PrefixOf(text)->bytes : 0; }

UINT SysStringLen(BSTR text) { return SysStringByteLen(text) / sizeof(OLECHAR); }

BSTR SysAllocStringView(std::wstring_view text) { return AllocateBytes(text.data(), text.size() * sizeof(OLECHAR)); }

BSTR SysAllocStringUtf8(std::string_view utf8) { return SysAllocStringView(Utf8ToWide(utf8)); }

std::string BstrToUtf8(BSTR text) { return WideToUtf8(BstrView(text)); }
