#include "rpa/web/varnok/proxies/elementindex.h"

#include "client/common/cxml/xml.h"
#include "client/common/cxml/xmlnode.h"
#include "client/common/log/log.h"

HRESULT GetElementIndexFromXml(IHTMLElement* element, const std::wstring& xml, LONG* index) {
  *index = -1;
  CXml document;
  CXmlNodePtr root;
  if (!element || !document.LoadXml(xml) || !(root = document.SelectSingleNode(L"/Object")) || root->IsNull()) {
    VL_LOG_ERROR("the property XML has no Object root");
    return E_FAIL;
  }
  // The index among like elements needs the displayed check, which is not built yet.
  return E_NOTIMPL;
}
