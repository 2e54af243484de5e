#include "rpa/common/cxml/xmlnodes.h"

#include "platform/xml/xml_text.h"
#include "rpa/common/cxml/xmlnode.h"

CXmlNodes::CXmlNodes(const CXmlNodesPtr& list) {
  if (list) m_pNodeList = list->m_pNodeList;
}

CXmlNodes& CXmlNodes::operator=(const CXmlNodes& other) {
  m_pNodeList = other.m_pNodeList;
  return *this;
}

const CXmlNodesPtr& CXmlNodes::operator=(const CXmlNodesPtr& list) {
  m_pNodeList = list ? list->m_pNodeList : XmlNodeList();
  return list;
}

LONG CXmlNodes::GetCount() const {
  if (m_pNodeList.IsNull()) {
    XmlTraceFailure(L"CXmlNodes::GetCount", E_POINTER);
    return -1;
  }
  return m_pNodeList.Length();
}

CXmlNodePtr CXmlNodes::GetItem(LONG index) const { return std::make_shared<CXmlNode>(m_pNodeList.Item(index)); }

CXmlNodePtr CXmlNodes::GetItem(const std::wstring& name) const {
  if (m_pNodeList.IsNull()) XmlTraceFailure(L"CXmlNodes::GetItem", E_POINTER);
  return std::make_shared<CXmlNode>(m_pNodeList.ItemNamed(name));
}
