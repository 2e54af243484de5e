#pragma once
// Free functions over one node of the document object model, as the process-automation
// package's object data uses them (it reads "BgImage" with GetAttribute and writes
// "micclass" with SetAttribute). Each is the CXmlNode operation of the same meaning in the
// tracing mode: a failure writes its diagnostic line and gives the empty result; a null
// node gives it without a line. Nothing throws.
#include <string>

#include "client/common/cxml/xmldomcommon.h"
#include "client/common/cxml/xmlnode.h"

namespace sorvane_xml {
inline CXmlNode Traced(const XmlNode& node) { return CXmlNode(node, XmlDiagnostics::kTrace); }
}  // namespace sorvane_xml

inline std::wstring GetName(const XmlNode& node) {
  return node.IsNull() ? std::wstring() : sorvane_xml::Traced(node).GetName();
}
inline BOOL HasChildren(const XmlNode& node) { return node.IsNull() ? FALSE : sorvane_xml::Traced(node).HasChildren(); }
// The node's live child list; a null list on failure.
inline XmlNodeList GetChildren(const XmlNode& node) {
  return node.IsNull() ? XmlNodeList() : sorvane_xml::Traced(node).GetChildren()->GetList();
}

// The attribute's text; "" when it is absent.
inline std::wstring _GetAttribute(const XmlNode& node, const std::wstring& name) {
  return sorvane_xml::Traced(node).GetAttribute(name);
}
// The text; the default when the text is empty and a default is given.
inline std::wstring GetAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR defaultValue = nullptr) {
  return sorvane_xml::Traced(node).GetAttribute(name, defaultValue);
}
// TRUE for "1", FALSE for "0", else the default.
inline BOOL GetAttributeBool(const XmlNode& node, const std::wstring& name, BOOL defaultValue) {
  return sorvane_xml::Traced(node).GetAttributeBool(name, defaultValue != FALSE) ? TRUE : FALSE;
}
// The text read as a decimal number ("12abc" gives 12); the default when it is empty.
inline LONG GetAttributeInt(const XmlNode& node, const std::wstring& name, LONG defaultValue) {
  return sorvane_xml::Traced(node).GetAttributeLong(name, defaultValue);
}

// A new element "prefix:name" in the namespace, of the node's document, in no tree yet.
inline XmlNode CreateNode(const XmlNode& node, const std::wstring& name, const std::wstring& prefix,
                          const std::wstring& namespaceUri) {
  if (node.IsNull()) return XmlNode();
  return CreateElementIn(node.OwnerDocument(), name, prefix, namespaceUri, XmlDiagnostics::kTrace);
}

// Sets or replaces the attribute "prefix:name" (the name alone with an empty prefix); FALSE
// for a node that is not an element. The number is written as "%ld".
inline BOOL _SetAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                          const std::wstring& prefix, const std::wstring& namespaceUri) {
  return sorvane_xml::Traced(node)._SetAttribute(name, value, prefix, namespaceUri);
}
inline BOOL SetAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                         const std::wstring& prefix = L"", const std::wstring& namespaceUri = L"") {
  return sorvane_xml::Traced(node).SetAttribute(name, value, prefix, namespaceUri);
}
inline BOOL SetAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
  return sorvane_xml::Traced(node).SetAttribute(name, value, prefix, namespaceUri);
}
inline BOOL SetAttribute(const XmlNode& node, const std::wstring& name, LONG value, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"") {
  return sorvane_xml::Traced(node).SetAttributeLong(name, value, prefix, namespaceUri);
}
