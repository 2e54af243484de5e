#include "client/web/webcommon/objecttype_element.h"

#include "client/common/objecttype/objecttype.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

int32_t GetObjectTypeOfElement(IUnknown* element) {
  CComPtr<IUnknown> owned;
  owned.Attach(element);
  CComPtr<IHTMLElement> html;
  CComBSTR tag;
  CComVariant type;
  if (owned && SUCCEEDED(owned->QueryInterface(IID_OF(IHTMLElement), reinterpret_cast<void**>(&html)))) {
    html->get_tagName(&tag);
    html->getAttribute(CComBSTR(L"type"), 0, &type);
  }
  std::wstring typeText = type.vt == VT_BSTR && type.bstrVal ? type.bstrVal : L"";
  std::wstring tagText = tag ? static_cast<BSTR>(tag) : L"";
  return GetObjectTypeByTag(tagText, typeText, ElementKindRules::OfElement);
}
