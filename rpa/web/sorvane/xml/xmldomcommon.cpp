#include "rpa/web/sorvane/xml/xmldomcommon.h"

#include "platform/xml/xml_text.h"

std::wstring GetName(const XmlNode& node) { return node.NodeName(); }

BOOL HasChildren(const XmlNode& node) { return node.HasChildNodes() ? TRUE : FALSE; }

XmlNodeList GetChildren(const XmlNode& node) { return node.ChildNodes(); }

std::wstring _GetAttribute(const XmlNode& node, const std::wstring& name) {
  std::wstring value;
  if (node.IsNull()) return value;
  HRESULT hr = node.GetAttribute(name, &value);
  if (FAILED(hr)) XmlTraceFailure(L"CXmlNode::_GetAttribute", hr);
  return value;
}

std::wstring GetAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR defaultValue) {
  std::wstring value = _GetAttribute(node, name);
  return value.empty() && defaultValue ? std::wstring(defaultValue) : value;
}

BOOL GetAttributeBool(const XmlNode& node, const std::wstring& name, BOOL defaultValue) {
  bool value;
  return XmlTextToFlag(_GetAttribute(node, name), &value) ? (value ? TRUE : FALSE) : defaultValue;
}

LONG GetAttributeInt(const XmlNode& node, const std::wstring& name, LONG defaultValue) {
  return XmlReadTyped<int32_t>(_GetAttribute(node, name), defaultValue);
}

XmlNode CreateNode(const XmlNode& node, const std::wstring& name, const std::wstring& prefix,
                   const std::wstring& namespaceUri) {
  if (node.IsNull()) return XmlNode();
  HRESULT hr = E_POINTER;
  XmlDocument doc = node.OwnerDocument();
  XmlNode created = doc.CreateElement(XmlQualifiedName(prefix, name), namespaceUri, &hr);
  if (FAILED(hr)) XmlTraceFailure(L"CXml::CreateNode( " + name + L", " + prefix + L", " + namespaceUri + L")", hr);
  return created;
}

BOOL _SetAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                   const std::wstring& prefix, const std::wstring& namespaceUri) {
  if (node.IsNull()) return FALSE;
  XmlNode element = node;
  HRESULT hr = element.SetAttribute(XmlQualifiedName(prefix, name), namespaceUri, value);
  if (FAILED(hr)) XmlTraceFailure(L"CXmlNode::_SetAttribute", hr);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL SetAttribute(const XmlNode& node, const std::wstring& name, const std::wstring& value,
                  const std::wstring& prefix, const std::wstring& namespaceUri) {
  return _SetAttribute(node, name, value, prefix, namespaceUri);
}

BOOL SetAttribute(const XmlNode& node, const std::wstring& name, LPCWSTR value, const std::wstring& prefix,
                  const std::wstring& namespaceUri) {
  return _SetAttribute(node, name, value ? value : L"", prefix, namespaceUri);
}

BOOL SetAttribute(const XmlNode& node, const std::wstring& name, LONG value, const std::wstring& prefix,
                  const std::wstring& namespaceUri) {
  return _SetAttribute(node, name, XmlFormatInt32(value), prefix, namespaceUri);
}
