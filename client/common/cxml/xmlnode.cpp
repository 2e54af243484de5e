#include "client/common/cxml/xmlnode.h"

#include "platform/xml/xml_text.h"

namespace {

CXmlNodePtr Wrap(const XmlNode& node) { return std::make_shared<CXmlNode>(node); }

}  // namespace

CXmlNode::CXmlNode(const CXmlNodePtr& node) {
  if (node) m_node = node->m_node;
}

CXmlNode& CXmlNode::operator=(const CXmlNode& other) {
  m_node = other.m_node;
  return *this;
}

const CXmlNodePtr& CXmlNode::operator=(const CXmlNodePtr& node) {
  m_node = node ? node->m_node : XmlNode();
  return node;
}

CXmlNodePtr CXmlNode::GetChild(const std::wstring& localName, BOOL createWhenMissing) {
  XmlNode child = m_node.FirstChildElement(localName);
  if (child.IsNull() && createWhenMissing) child = m_node.AppendElement(localName);
  return Wrap(child);
}

CXmlNodePtr CXmlNode::NewChild(const std::wstring& name) {
  return Wrap(m_node.AppendElement(name));
}

void CXmlNode::AttachChild(const CXmlNodePtr& node) {
  if (node) AttachChild(*node);
}

void CXmlNode::AttachChild(const CXmlNode& node) { m_node.AppendChild(node.m_node); }

CXmlNodesPtr CXmlNode::GetChildren() const { return std::make_shared<CXmlNodes>(m_node.ChildNodes()); }

BOOL CXmlNode::HasChildren() const { return m_node.HasChildNodes() ? TRUE : FALSE; }

CXmlNodePtr CXmlNode::GetParent() const { return Wrap(m_node.ParentNode()); }

CXmlNode& CXmlNode::Detach() {
  XmlNode parent = m_node.ParentNode();
  if (!parent.IsNull()) parent.RemoveChild(m_node);
  return *this;
}

BOOL CXmlNode::Remove() { return SUCCEEDED(m_node.RemoveChildren()) ? TRUE : FALSE; }

BOOL CXmlNode::RemoveAttribute(const std::wstring& name) {
  return SUCCEEDED(m_node.RemoveAttribute(name)) ? TRUE : FALSE;
}

CXmlNodePtr CXmlNode::SelectSingleNode(const std::wstring& xpath) const { return Wrap(m_node.SelectSingleNode(xpath)); }

CXmlNodesPtr CXmlNode::SelectNodes(const std::wstring& xpath) const {
  return std::make_shared<CXmlNodes>(m_node.SelectNodes(xpath));
}

std::wstring CXmlNode::GetInnerXml() const { return XmlInnerMarkup(GetOuterXml()); }

BOOL CXmlNode::_GetValue(std::wstring* text) const {
  if (m_node.IsNull()) return FALSE;
  *text = m_node.Text();
  return TRUE;
}

BOOL CXmlNode::_SetValue(const std::wstring& text) { return SUCCEEDED(m_node.SetText(text)) ? TRUE : FALSE; }

BOOL CXmlNode::_GetAttribute(const std::wstring& name, std::wstring* value) const {
  std::wstring text;
  if (FAILED(m_node.GetAttribute(name, &text))) return FALSE;
  *value = text;
  return TRUE;
}

BOOL CXmlNode::_SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix,
                             const std::wstring& namespaceUri) {
  return SUCCEEDED(m_node.SetAttribute(XmlQualifiedName(prefix, name), namespaceUri, value)) ? TRUE : FALSE;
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

bool CXmlNode::GetValueBool(bool defaultValue) {
  std::wstring text;
  _GetValue(&text);
  bool value;
  if (XmlTextToFlag(text, &value)) return value;
  _SetValue(defaultValue ? L"1" : L"0");
  return defaultValue;
}

BOOL CXmlNode::SetValueBool(bool value) { return _SetValue(value ? L"1" : L"0"); }
int CXmlNode::GetValueInt(int defaultValue) { return ReadValue<int32_t>(defaultValue); }
BOOL CXmlNode::SetValueInt(int value) { return _SetValue(XmlFormatInt32(value)); }
LONGLONG CXmlNode::GetValueInt64(LONGLONG defaultValue) { return ReadValue<int64_t>(defaultValue); }
BOOL CXmlNode::SetValueInt64(LONGLONG value) { return _SetValue(XmlFormatInt64(value)); }
float CXmlNode::GetValueFloat(float defaultValue) { return ReadValue<float>(defaultValue); }
BOOL CXmlNode::SetValueFloat(float value) { return _SetValue(XmlFormatFixed(value)); }
double CXmlNode::GetValueDouble(double defaultValue) { return ReadValue<double>(defaultValue); }
BOOL CXmlNode::SetValueDouble(double value) { return _SetValue(XmlFormatExponent(value)); }
DWORD CXmlNode::GetValueDword(DWORD defaultValue) { return ReadValue<uint32_t>(defaultValue); }
BOOL CXmlNode::SetValueDword(DWORD value) { return _SetValue(XmlFormatUInt32(value)); }

std::wstring CXmlNode::GetAttribute(const std::wstring& name, LPCWSTR defaultValue) const {
  std::wstring text;
  _GetAttribute(name, &text);
  if (text.empty() && defaultValue) text = defaultValue;
  return text;
}

BOOL CXmlNode::SetAttribute(const std::wstring& name, const std::wstring& value, const std::wstring& prefix,
                            const std::wstring& namespaceUri) {
  return _SetAttribute(name, value, prefix, namespaceUri);
}

bool CXmlNode::GetAttributeBool(const std::wstring& name, bool defaultValue) const {
  std::wstring text;
  _GetAttribute(name, &text);
  bool value;
  return XmlTextToFlag(text, &value) ? value : defaultValue;
}

BOOL CXmlNode::SetAttributeBool(const std::wstring& name, bool value, const std::wstring& prefix,
                                const std::wstring& namespaceUri) {
  return _SetAttribute(name, value ? L"1" : L"0", prefix, namespaceUri);
}

int CXmlNode::GetAttributeInt(const std::wstring& name, int defaultValue) const {
  return ReadAttribute<int32_t>(name, defaultValue);
}

BOOL CXmlNode::SetAttributeInt(const std::wstring& name, int value, const std::wstring& prefix,
                               const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatInt32(value), prefix, namespaceUri);
}

LONGLONG CXmlNode::GetAttributeInt64(const std::wstring& name, LONGLONG defaultValue) const {
  return ReadAttribute<int64_t>(name, defaultValue);
}

BOOL CXmlNode::SetAttributeInt64(const std::wstring& name, LONGLONG value, const std::wstring& prefix,
                                 const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatInt64(value), prefix, namespaceUri);
}

float CXmlNode::GetAttributeFloat(const std::wstring& name, float defaultValue) const {
  return ReadAttribute<float>(name, defaultValue);
}

BOOL CXmlNode::SetAttributeFloat(const std::wstring& name, float value, const std::wstring& prefix,
                                 const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatFixed(value), prefix, namespaceUri);
}

double CXmlNode::GetAttributeDouble(const std::wstring& name, double defaultValue) const {
  return ReadAttribute<double>(name, defaultValue);
}

BOOL CXmlNode::SetAttributeDouble(const std::wstring& name, double value, const std::wstring& prefix,
                                  const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatExponent(value), prefix, namespaceUri);
}

DWORD CXmlNode::GetAttributeDword(const std::wstring& name, DWORD defaultValue) const {
  return ReadAttribute<uint32_t>(name, defaultValue);
}

BOOL CXmlNode::SetAttributeDword(const std::wstring& name, DWORD value, const std::wstring& prefix,
                                 const std::wstring& namespaceUri) {
  return _SetAttribute(name, XmlFormatUInt32(value), prefix, namespaceUri);
}
