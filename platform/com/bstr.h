#pragma once
// BSTR: a length-prefixed wide string. A null BSTR and an empty one differ, although both
// have the length 0; a BSTR may hold embedded zeros and always ends with one.
#include <string>
#include <string_view>

#include "platform/com/unknown.h"

typedef OLECHAR* BSTR;

BSTR SysAllocString(const OLECHAR* text);                  // null text gives a null BSTR
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);  // null text: `length` zeros
BSTR SysAllocStringByteLen(const char* bytes, UINT byteLength);
void SysFreeString(BSTR text);
INT SysReAllocString(BSTR* text, const OLECHAR* value);
INT SysReAllocStringLen(BSTR* text, const OLECHAR* value, UINT length);
UINT SysStringLen(BSTR text);  // in wide characters; 0 for null
UINT SysStringByteLen(BSTR text);

// Conveniences over the same allocator.
BSTR SysAllocStringView(std::wstring_view text);
BSTR SysAllocStringUtf8(std::string_view utf8);
inline std::wstring_view BstrView(BSTR text) { return std::wstring_view(text ? text : L"", SysStringLen(text)); }
std::string BstrToUtf8(BSTR text);
