#include "rpa/web/varnok/proxies/elementreader.h"

#include "client/common/log/log.h"
#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"
#include "platform/com/variant.h"
#include "platform/mshtml/mshtml.h"

std::wstring ReadProperty(IDispatch* element, const wchar_t* property) {
  CComVariant value;
  if (!element || FAILED(InvokeByName(element, property, DISPATCH_PROPERTYGET, nullptr, 0, &value))) return L"";
  if (value.vt == VT_BSTR) return std::wstring(BstrView(value.bstrVal));
  if (value.vt == VT_I4) return std::to_wstring(value.lVal);
  if (value.vt == VT_R8) return std::to_wstring(static_cast<long long>(value.dblVal));
  if (value.vt == VT_BOOL) return value.boolVal ? L"true" : L"false";
  return L"";
}

std::wstring ReadMarkupAttribute(IHTMLElement* element, const std::wstring& name) {
  CComVariant value;
  CComBSTR asked(name);
  if (!element || FAILED(element->getAttribute(asked, 2, &value))) {
    VL_LOG_INFO("getAttribute Faild.");
    return L"";
  }
  return value.vt == VT_BSTR ? std::wstring(BstrView(value.bstrVal)) : L"";
}
