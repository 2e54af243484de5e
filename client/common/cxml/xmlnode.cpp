#include "client/common/cxml/xmlnode.h"

#include "platform/xml/xml_text.h"

CXmlNode::CXmlNode(const CXmlNodePtr& node) {
  if (node) *this = *node;
}

const CXmlNodePtr& CXmlNode::operator=(const CXmlNodePtr& node) {
  if (node)
    *this = *node;
  else
    m_node = XmlNode();
  return node;
}

std::wstring CXmlNode::GetName() const {
  if (m_node.IsNull()) Report(L"CXmlNode::GetName", E_POINTER);
  return m_node.NodeName();
}

CXmlNodePtr CXmlNode::GetChild(const std::wstring& localName, BOOL createWhenMissing) {
  if (m_node.IsNull()) {
    Report(L"CXmlNode::GetChild", E_POINTER);
    return Wrap(XmlNode());
  }
  XmlNode child = m_node.FirstChildElement(localName);
  if (child.IsNull() && createWhenMissing) {
    HRESULT hr;
    child = m_node.AppendElement(localName, &hr);
    Report(L"CXmlNode::GetChild", hr);
  }
  return Wrap(child);
}

CXmlNodePtr CXmlNode::NewChild(const std::wstring& name) {
  HRESULT hr;
  XmlNode child = m_node.AppendElement(name, &hr);
  Report(L"CXmlNode::NewChild", m_node.IsNull() ? E_POINTER : hr);
  return Wrap(child);
}

void CXmlNode::AttachChild(const CXmlNodePtr& node) {
  if (node)
    AttachChild(*node);
  else
    Report(L"CXmlNode::AttachChild", E_POINTER);
}

void CXmlNode::AttachChild(const CXmlNode& node) { Report(L"CXmlNode::AttachChild", m_node.AppendChild(node.m_node)); }

CXmlNodesPtr CXmlNode::GetChildren() const {
  if (m_node.IsNull()) Report(L"CXmlNode::GetChildren", E_POINTER);
  return std::make_shared<CXmlNodes>(m_node.ChildNodes(), m_diagnostics);
}

BOOL CXmlNode::HasChildren() const {
  if (m_node.IsNull()) Report(L"CXmlNode::HasChildren", E_POINTER);
  return m_node.HasChildNodes() ? TRUE : FALSE;
}

CXmlNodePtr CXmlNode::GetParent() const {
  if (m_node.IsNull()) Report(L"CXmlNode::GetParent", E_POINTER);
  return Wrap(m_node.ParentNode());
}

CXmlNode& CXmlNode::Detach() {
  XmlNode parent = m_node.ParentNode();
  Report(L"CXmlNode::Detach", parent.IsNull() ? E_POINTER : parent.RemoveChild(m_node));
  return *this;
}

BOOL CXmlNode::Remove() { return Report(L"CXmlNode::Remove", m_node.RemoveChildren()); }

BOOL CXmlNode::RemoveAttribute(const std::wstring& name) {
  return Report(L"CXmlNode::RemoveAttribute", m_node.RemoveAttribute(name));
}

CXmlNodePtr CXmlNode::SelectSingleNode(const std::wstring& xpath) const {
  HRESULT hr;
  XmlNode found = m_node.SelectSingleNode(xpath, &hr);
  if (FAILED(hr)) Report(L"CXmlNode::SelectSingleNode( " + xpath + L" )", hr);
  return Wrap(found);
}

CXmlNodesPtr CXmlNode::SelectNodes(const std::wstring& xpath) const {
  HRESULT hr;
  XmlNodeList found = m_node.SelectNodes(xpath, &hr);
  Report(L"CXmlNode::SelectNodes", hr);
  return std::make_shared<CXmlNodes>(found, m_diagnostics);
}

std::wstring CXmlNode::GetInnerXml() const { return XmlInnerMarkup(GetOuterXml()); }

BOOL CXmlNode::_GetValue(std::wstring* text) const {
  if (m_node.IsNull()) return Report(L"CXmlNode::_GetValue", E_POINTER);
  *text = m_node.Text();
  return TRUE;
}

BOOL CXmlNode::_SetValue(const std::wstring& text) { return Report(L"CXmlNode::_SetValue", m_node.SetText(text)); }

BOOL CXmlNode::_GetAttribute(const std::wstring& name, std::wstring* value) const {
  if (m_node.IsNull()) return FALSE;
  std::wstring text;
  if (!Report(L"CXmlNode::_GetAttribute", m_node.GetAttribute(name, &text))) return FALSE;
  *value = text;
  return TRUE;
}

BOOL CXmlNode::_SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix,
                             const std::wstring& namespaceUri) {
  if (m_node.IsNull()) return FALSE;
  return Report(L"CXmlNode::_SetAttribute", m_node.SetAttribute(XmlQualifiedName(prefix, name), namespaceUri, value));
}

template <class T>
T CXmlNode::ReadValue(T defaultValue) {
  std::wstring text, written;
  _GetValue(&text);
  T value = XmlReadTyped(text, defaultValue, &written);
  if (text.empty()) _SetValue(written);
  return value;
}

template <class T>
T CXmlNode::ReadAttribute(const std::wstring& name, T defaultValue) const {
  std::wstring text;
  _GetAttribute(name, &text);
  return XmlReadTyped(text, defaultValue);
}

std::wstring CXmlNode::GetValue(LPCWSTR defaultValue) {
  std::wstring text;
  _GetValue(&text);
  if (text.empty() && defaultValue) {
    text = defaultValue;
    _SetValue(text);
  }
  return text;
}

bool CXmlNode::GetValue(bool defaultValue) {
  std::wstring text;
  _GetValue(&text);
  bool value;
  if (XmlTextToFlag(text, &value)) return value;
  _SetValue(defaultValue ? L"1" : L"0");
  return defaultValue;
}

int CXmlNode::GetValue(int defaultValue) { return ReadValue<int32_t>(defaultValue); }
long CXmlNode::GetValue(long defaultValue) { return ReadValue<int64_t>(defaultValue); }
long long CXmlNode::GetValue(long long defaultValue) { return ReadValue<long long>(defaultValue); }
float CXmlNode::GetValue(float defaultValue) { return ReadValue<float>(defaultValue); }
double CXmlNode::GetValue(double defaultValue) { return ReadValue<double>(defaultValue); }
DWORD CXmlNode::GetValue(DWORD defaultValue) { return ReadValue<uint32_t>(defaultValue); }

BOOL CXmlNode::SetValue(bool value) { return _SetValue(value ? L"1" : L"0"); }
BOOL CXmlNode::SetValue(int value) { return _SetValue(XmlFormatInt32(value)); }
BOOL CXmlNode::SetValue(long value) { return _SetValue(XmlFormatInt64(value)); }
BOOL CXmlNode::SetValue(long long value) { return _SetValue(XmlFormatInt64(value)); }
BOOL CXmlNode::SetValue(float value) { return _SetValue(XmlFormatFixed(value)); }
BOOL CXmlNode::SetValue(double value) { return _SetValue(XmlFormatExponent(value)); }
BOOL CXmlNode::SetValue(DWORD value) { return _SetValue(XmlFormatUInt32(value)); }

std::wstring CXmlNode::GetAttribute(const std::wstring& name, LPCWSTR defaultValue) const {
  std::wstring text;
  _GetAttribute(name, &text);
  if (text.empty() && defaultValue) text = defaultValue;
  return text;
}

bool CXmlNode::GetAttribute(const std::wstring& name, bool defaultValue) const {
  std::wstring text;
  _GetAttribute(name, &text);
  bool value;
  return XmlTextToFlag(text, &value) ? value : defaultValue;
}

int CXmlNode::GetAttribute(const std::wstring& name, int defaultValue) const {
  return ReadAttribute<int32_t>(name, defaultValue);
}
long CXmlNode::GetAttribute(const std::wstring& name, long defaultValue) const {
  return ReadAttribute<int64_t>(name, defaultValue);
}
long long CXmlNode::GetAttribute(const std::wstring& name, long long defaultValue) const {
  return ReadAttribute<long long>(name, defaultValue);
}
float CXmlNode::GetAttribute(const std::wstring& name, float defaultValue) const {
  return ReadAttribute<float>(name, defaultValue);
}
double CXmlNode::GetAttribute(const std::wstring& name, double defaultValue) const {
  return ReadAttribute<double>(name, defaultValue);
}
DWORD CXmlNode::GetAttribute(const std::wstring& name, DWORD defaultValue) const {
  return ReadAttribute<uint32_t>(name, defaultValue);
}

BOOL CXmlNode::SetAttribute(const std::wstring& name, bool value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, value ? L"1" : L"0", prefix, namespaceUri);
}
BOOL CXmlNode::SetAttribute(const std::wstring& name, int value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatInt32(value), prefix, namespaceUri);
}
BOOL CXmlNode::SetAttribute(const std::wstring& name, long value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatInt64(value), prefix, namespaceUri);
}
BOOL CXmlNode::SetAttribute(const std::wstring& name, long long value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatInt64(value), prefix, namespaceUri);
}
BOOL CXmlNode::SetAttribute(const std::wstring& name, float value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatFixed(value), prefix, namespaceUri);
}
BOOL CXmlNode::SetAttribute(const std::wstring& name, double value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatExponent(value), prefix, namespaceUri);
}
BOOL CXmlNode::SetAttribute(const std::wstring& name, DWORD value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatUInt32(value), prefix, namespaceUri);
}
