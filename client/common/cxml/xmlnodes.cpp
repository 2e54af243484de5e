#include "client/common/cxml/xmlnodes.h"

#include "client/common/cxml/xmlnode.h"

CXmlNodes::CXmlNodes(const CXmlNodesPtr& list) {
  if (list) *this = *list;
}

const CXmlNodesPtr& CXmlNodes::operator=(const CXmlNodesPtr& list) {
  if (list)
    *this = *list;
  else
    m_list = XmlNodeList();
  return list;
}

LONG CXmlNodes::GetCount() const {
  if (m_list.IsNull()) {
    XmlReport(m_diagnostics, L"CXmlNodes::GetCount", E_POINTER);
    return -1;
  }
  return m_list.Length();
}

CXmlNodePtr CXmlNodes::GetItem(LONG index) const {
  return std::make_shared<CXmlNode>(m_list.Item(index), m_diagnostics);
}

CXmlNodePtr CXmlNodes::GetItem(const std::wstring& name) const {
  if (m_list.IsNull()) XmlReport(m_diagnostics, L"CXmlNodes::GetItem", E_POINTER);
  return std::make_shared<CXmlNode>(m_list.ItemNamed(name), m_diagnostics);
}
