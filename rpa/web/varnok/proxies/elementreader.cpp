#include "rpa/web/varnok/proxies/elementreader.h"

#include "platform/com/variant.h"

std::optional<std::wstring> VariantText(const VARIANT& value) {
  if (value.vt == VT_BSTR) return std::wstring(BstrView(value.bstrVal));
  if (value.vt == VT_I4) return std::to_wstring(value.lVal);
  if (value.vt == VT_R8) return std::to_wstring(static_cast<long long>(value.dblVal));
  if (value.vt == VT_BOOL) return std::wstring(value.boolVal ? L"true" : L"false");
  return std::nullopt;
}
