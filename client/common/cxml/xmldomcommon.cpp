#include "client/common/cxml/xmldomcommon.h"

#include "client/common/cxml/xmlnode.h"
#include "platform/xml/xml_text.h"

std::wstring GetNodeName(const XmlNode& node) { return CXmlNode(node).GetName(); }

bool HasChildNodes(const XmlNode& node) { return CXmlNode(node).HasChildren() != FALSE; }

XmlNodeList GetChildNodes(const XmlNode& node) { return node.ChildNodes(); }

std::wstring GetNodeXml(const XmlNode& node) { return node.Xml(); }

XmlNode CreateElementNode(const XmlNode& node, const std::wstring& name, const std::wstring& prefix,
                          const std::wstring& namespaceUri) {
  return CreateElementIn(node.OwnerDocument(), name, prefix, namespaceUri, XmlDiagnostics::kSilent);
}

XmlNode CreateElementIn(const XmlDocument& doc, const std::wstring& name, const std::wstring& prefix,
                        const std::wstring& namespaceUri, XmlDiagnostics diagnostics) {
  HRESULT hr;
  XmlNode created = doc.CreateElement(XmlQualifiedName(prefix, name), namespaceUri, &hr);
  if (FAILED(hr))
    XmlReport(diagnostics, L"CXml::CreateNode( " + name + L", " + prefix + L", " + namespaceUri + L")", hr);
  return created;
}

BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                      const std::wstring& prefix, const std::wstring& namespaceUri) {
  return CXmlNode(node).SetAttribute(name, value, prefix, namespaceUri);
}

BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR value, const std::wstring& prefix,
                      const std::wstring& namespaceUri) {
  return CXmlNode(node).SetAttribute(name, value, prefix, namespaceUri);
}

BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, LONG value, const std::wstring& prefix,
                      const std::wstring& namespaceUri) {
  return CXmlNode(node).SetAttributeLong(name, value, prefix, namespaceUri);
}

std::wstring ReadNodeAttribute(const XmlNode& node, const std::wstring& name) {
  return CXmlNode(node).GetAttribute(name);
}

std::wstring GetNodeAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR defaultValue) {
  return CXmlNode(node).GetAttribute(name, defaultValue);
}

bool GetNodeAttributeBool(const XmlNode& node, const std::wstring& name, bool defaultValue) {
  return CXmlNode(node).GetAttributeBool(name, defaultValue);
}

LONG GetNodeAttributeInt(const XmlNode& node, const std::wstring& name, LONG defaultValue) {
  return CXmlNode(node).GetAttributeLong(name, defaultValue);
}
