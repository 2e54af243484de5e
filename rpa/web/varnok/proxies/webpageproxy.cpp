#include "rpa/web/varnok/proxies/webpageproxy.h"

#include "client/common/text/textutil.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "rpa/web/varnok/proxies/description.h"

std::wstring CWebPageProxy::GetAttr(IHTMLDocument2* document, const std::wstring& name) {
  auto is = [&name](const wchar_t* known) { return EqualsIgnoringCase(name, known); };
  if (is(L"abs_x") || is(L"abs_y") || is(L"height") || is(L"width")) return L"0";
  CComBSTR text;
  if (is(L"name") || is(L"title")) {
    if (document) document->get_title(&text);
    return text.ToWide();
  }
  if (is(L"url")) {
    if (document) document->get_URL(&text);
    return text.ToWide();
  }
  return kNotRealize;
}

HRESULT CWebPageProxy::ToXml(IHTMLDocument2* document, const std::wstring& templ, std::wstring* xml) {
  return FillDescription(
      templ, L"Page", [document](const std::wstring& name) { return GetAttr(document, name); }, xml);
}

std::wstring CWebPageProxy::GetName(IHTMLDocument2* document) {
  return DisplayName(
      GetAttr(document, L"title"), [document](const std::wstring& name) { return GetAttr(document, name); }, L"url");
}
