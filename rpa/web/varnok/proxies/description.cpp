#include "rpa/web/varnok/proxies/description.h"

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/cxml/xmlnodes.h"
#include "client/common/log/log.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"

HRESULT FillDescription(const std::wstring& templ, const std::wstring& className, const AttrReader& read,
                        std::wstring* xml) {
  CXml document;
  if (!document.LoadXml(templ)) {
    VL_LOG_ERROR(L"the " + className + L" template is no XML");
    return E_FAIL;
  }
  CXmlNodePtr root = document.GetRoot();
  if (!root || root->IsNull() || root->GetName() != L"Object") {
    VL_LOG_ERROR(L"the " + className + L" template has no Object root");
    return E_FAIL;
  }
  CXmlNodePtr properties = document.SelectSingleNode(L"/Object/Properties");
  if (!properties || properties->IsNull()) {
    VL_LOG_ERROR(L"the " + className + L" template has no Properties");
    return E_FAIL;
  }
  root->SetAttribute(L"class", className);
  root->SetAttribute(L"name", CreateGuidString());
  root->SetAttribute(L"ObjImage", std::wstring());
  CXmlNodesPtr items = properties->GetChildren();
  for (LONG i = 0; items && i < items->GetCount(); ++i) {
    CXmlNodePtr item = items->GetItem(i);
    item->SetAttribute(L"value", read(item->GetAttribute(L"name", L"")));
  }
  *xml = root->GetOuterXml();
  return S_OK;
}

std::wstring CleanAttrValue(std::wstring_view raw) {
  std::wstring kept;
  for (wchar_t c : TrimWide(raw))
    if (c != L'\r' && c != L'\n' && c != L'\t' && c != L'"' && c != L'\'' && c != L'|') kept += c;
  for (size_t at; (at = kept.find(L"&quot;")) != std::wstring::npos;) kept.erase(at, 6);
  return kept.substr(0, 1024);
}

std::wstring NameText(const std::wstring& text) {
  std::wstring name;
  for (wchar_t c : TrimWide(text))
    if (c != L'\r' && c != L'\n' && c != L' ') name += c;
  return name;
}

std::wstring DisplayName(const std::wstring& first, const AttrReader& second_source, const std::wstring& second_name) {
  std::wstring name = NameText(first);
  if (name.empty()) name = NameText(second_source(second_name));
  return name.substr(0, 10);
}
