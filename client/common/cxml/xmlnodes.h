#pragma once
// CXmlNodes: a list of XML nodes (a node's live children, or the result of a query).
#include <memory>
#include <string>

#include "client/common/cxml/xmldiagnostics.h"
#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

class CXmlNode;
class CXmlNodes;
typedef std::shared_ptr<CXmlNode> CXmlNodePtr;
typedef std::shared_ptr<CXmlNodes> CXmlNodesPtr;

class CXmlNodes {
 public:
  CXmlNodes() = default;
  CXmlNodes(const XmlNodeList& list, XmlDiagnostics diagnostics = XmlDiagnostics::kSilent)
      : m_list(list), m_diagnostics(diagnostics) {}
  CXmlNodes(const CXmlNodes& other) = default;
  // Takes the list and the mode of the pointed-to wrapper (none for an empty pointer).
  CXmlNodes(const CXmlNodesPtr& list);
  ~CXmlNodes() = default;
  CXmlNodes& operator=(const CXmlNodes& other) = default;
  const CXmlNodesPtr& operator=(const CXmlNodesPtr& list);

  void Release() { m_list = XmlNodeList(); }
  XmlNodeList GetList() const { return m_list; }
  XmlNodeList GetDomNodeList() const { return m_list; }
  // -1 when no list is held (a failed query).
  LONG GetCount() const;
  // A null node outside 0 .. GetCount()-1.
  CXmlNodePtr GetItem(LONG index) const;
  // The first node whose name equals `name` exactly (letter case counts).
  CXmlNodePtr GetItem(const std::wstring& name) const;
  CXmlNodePtr operator[](LONG index) const { return GetItem(index); }
  CXmlNodePtr operator[](const std::wstring& name) const { return GetItem(name); }

 private:
  XmlNodeList m_list;
  XmlDiagnostics m_diagnostics = XmlDiagnostics::kSilent;
};
