#include "client/common/cxml/xmlnodes.h"

#include "client/common/cxml/xmlnode.h"

CXmlNodes::CXmlNodes(const CXmlNodesPtr& list) {
  if (list) m_list = list->m_list;
}

CXmlNodes& CXmlNodes::operator=(const CXmlNodes& other) {
  m_list = other.m_list;
  return *this;
}

const CXmlNodesPtr& CXmlNodes::operator=(const CXmlNodesPtr& list) {
  m_list = list ? list->m_list : XmlNodeList();
  return list;
}

LONG CXmlNodes::GetCount() const { return m_list.IsNull() ? -1 : m_list.Length(); }

CXmlNodePtr CXmlNodes::GetItem(LONG index) const { return std::make_shared<CXmlNode>(m_list.Item(index)); }

CXmlNodePtr CXmlNodes::GetItem(const std::wstring& name) const {
  return std::make_shared<CXmlNode>(m_list.ItemNamed(name));
}
