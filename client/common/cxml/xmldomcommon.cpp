#include "client/common/cxml/xmldomcommon.h"

#include "platform/xml/xml_text.h"

std::wstring GetNodeName(const XmlNode& node) { return node.NodeName(); }

bool HasChildNodes(const XmlNode& node) { return node.HasChildNodes(); }

XmlNodeList GetChildNodes(const XmlNode& node) { return node.ChildNodes(); }

std::wstring GetNodeXml(const XmlNode& node) { return node.Xml(); }

XmlNode CreateElementNode(const XmlNode& node, const std::wstring& name, const std::wstring& prefix,
                          const std::wstring& namespaceUri) {
  return node.OwnerDocument().CreateElement(XmlQualifiedName(prefix, name), namespaceUri);
}

BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                      const std::wstring& prefix, const std::wstring& namespaceUri) {
  XmlNode element = node;
  return SUCCEEDED(element.SetAttribute(XmlQualifiedName(prefix, name), namespaceUri, value)) ? TRUE : FALSE;
}

BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR value, const std::wstring& prefix,
                      const std::wstring& namespaceUri) {
  return SetNodeAttribute(node, name, std::wstring(value ? value : L""), prefix, namespaceUri);
}

BOOL SetNodeAttribute(const XmlNode& node, const std::wstring& name, LONG value, const std::wstring& prefix,
                      const std::wstring& namespaceUri) {
  return SetNodeAttribute(node, name, XmlFormatInt32(value), prefix, namespaceUri);
}

std::wstring ReadNodeAttribute(const XmlNode& node, const std::wstring& name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

std::wstring GetNodeAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR defaultValue) {
  std::wstring value = ReadNodeAttribute(node, name);
  return value.empty() && defaultValue ? std::wstring(defaultValue) : value;
}

bool GetNodeAttributeBool(const XmlNode& node, const std::wstring& name, bool defaultValue) {
  bool value;
  return XmlTextToFlag(ReadNodeAttribute(node, name), &value) ? value : defaultValue;
}

LONG GetNodeAttributeInt(const XmlNode& node, const std::wstring& name, LONG defaultValue) {
  return XmlReadTyped<int32_t>(ReadNodeAttribute(node, name), defaultValue);
}
