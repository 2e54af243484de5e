#include "rpa/web/varnok/proxies/elementreader.h"

#include <algorithm>

#include "client/common/log/log.h"
#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"
#include "platform/com/variant.h"
#include "platform/mshtml/mshtml.h"

std::optional<std::wstring> VariantText(const VARIANT& value) {
  if (value.vt == VT_BSTR) return std::wstring(BstrView(value.bstrVal));
  if (value.vt == VT_I4) return std::to_wstring(value.lVal);
  if (value.vt == VT_R8) return std::to_wstring(static_cast<long long>(value.dblVal));
  if (value.vt == VT_BOOL) return std::wstring(value.boolVal ? L"true" : L"false");
  return std::nullopt;
}

std::wstring ReadProperty(IDispatch* element, const wchar_t* property) {
  CComVariant value;
  if (!element || FAILED(InvokeByName(element, property, DISPATCH_PROPERTYGET, nullptr, 0, &value))) return L"";
  return VariantText(value).value_or(L"");
}

std::optional<std::wstring> ReadValue(IDispatch* element, const std::wstring& name) {
  if (!name.empty() && name[0] == L'@') {
    CComQIPtr<IHTMLElement> html(element);
    CComVariant value;
    if (!html || FAILED(html->getAttribute(CComBSTR(name.substr(1)), 2, &value))) return std::nullopt;
    return VariantText(value);
  }
  CComVariant value(element);
  for (size_t start = 0; start <= name.size();) {
    size_t dot = std::min(name.find(L'.', start), name.size());
    CComVariant next;
    if (value.vt != VT_DISPATCH || !value.pdispVal ||
        FAILED(InvokeByName(value.pdispVal, name.substr(start, dot - start).c_str(), DISPATCH_PROPERTYGET, nullptr,
                            0, &next)))
      return std::nullopt;
    value = next;
    start = dot + 1;
  }
  return VariantText(value);
}
