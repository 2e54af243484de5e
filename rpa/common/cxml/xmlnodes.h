#pragma once
// CXmlNodes of the process-automation edition's XML library: a list of nodes (a node's
// live children, or the result of a query). Failures write a diagnostic line (XmlTrace).
#include <memory>
#include <string>

#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

class CXmlNode;
class CXmlNodes;
typedef std::shared_ptr<CXmlNode> CXmlNodePtr;
typedef std::shared_ptr<CXmlNodes> CXmlNodesPtr;

class CXmlNodes {
 public:
  CXmlNodes() = default;
  CXmlNodes(const XmlNodeList& list) : m_pNodeList(list) {}
  CXmlNodes(const CXmlNodes& other) = default;
  CXmlNodes(const CXmlNodesPtr& list);
  ~CXmlNodes() = default;
  CXmlNodes& operator=(const CXmlNodes& other);
  const CXmlNodesPtr& operator=(const CXmlNodesPtr& list);

  void Release() { m_pNodeList = XmlNodeList(); }
  XmlNodeList GetDomNodeList() const { return m_pNodeList; }
  // -1 (with a diagnostic) when no list is held.
  LONG GetCount() const;
  // An empty node outside 0 .. GetCount()-1.
  CXmlNodePtr GetItem(LONG index) const;
  // The first node whose name equals `name` exactly (letter case counts).
  CXmlNodePtr GetItem(const std::wstring& name) const;
  CXmlNodePtr operator[](LONG index) const { return GetItem(index); }
  CXmlNodePtr operator[](const std::wstring& name) const { return GetItem(name); }

 private:
  XmlNodeList m_pNodeList;
};
