#include "client/common/cxml/xmlwrapper.h"

#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

XmlNode CXmlNodeWrapper::DetachNode() {
  XmlNode node = m_node;
  m_node = XmlNode();
  return node;
}

CXmlNodeListWrapper CXmlNodeWrapper::GetChildList() const {
  return m_node.IsNull() ? CXmlNodeListWrapper() : CXmlNodeListWrapper(m_node.ChildNodes());
}

XmlNode CXmlNodeWrapper::Place(const XmlNode& node, const XmlNode& refChild) {
  XmlNode inserted;
  if (node.IsNull() || FAILED(m_node.InsertBefore(node, refChild, &inserted))) return XmlNode();
  return inserted;
}

XmlNode CXmlNodeWrapper::InsertCopyAt(LONG index, const XmlNode& node) {
  return Place(node.CloneNode(true), GetChildAt(index));
}

XmlNode CXmlNodeWrapper::InsertNodeAfter(const XmlNode& refChild, const XmlNode& newNode) {
  if (refChild.IsNull()) return XmlNode();
  return Place(newNode, refChild.NextSibling());
}

XmlNode CXmlNodeWrapper::InsertElementAt(LONG index, const std::wstring& name) {
  return Place(NewElement(name), GetChildAt(index));
}

XmlNode CXmlNodeWrapper::InsertElementBefore(const XmlNode& refChild, const std::wstring& name) {
  if (refChild.IsNull()) return XmlNode();
  return Place(NewElement(name), refChild);
}

XmlNode CXmlNodeWrapper::InsertElementAfter(const XmlNode& refChild, const std::wstring& name) {
  return InsertNodeAfter(refChild, NewElement(name));
}

XmlNode CXmlNodeWrapper::RemoveChildNode(const XmlNode& child) {
  return SUCCEEDED(m_node.RemoveChild(child)) ? child : XmlNode();
}

void CXmlNodeWrapper::ReplaceChildNode(const XmlNode& oldChild, const XmlNode& newChild) {
  m_node.ReplaceChild(newChild, oldChild);
}

void CXmlNodeWrapper::RemoveMatching(const std::wstring& xpath) {
  // The selection is fixed before the first removal, so every match goes.
  XmlNodeList matches = m_node.SelectNodes(xpath);
  for (LONG i = 0; i < matches.Length(); ++i) {
    XmlNode match = matches.Item(i);
    XmlNode parent = match.ParentNode();
    if (!parent.IsNull()) parent.RemoveChild(match);
  }
}

LONG CXmlNodeWrapper::GetAttributeCount() const {
  LONG count = m_node.AttributeCount();
  return count < 0 ? 0 : count;
}

std::wstring CXmlNodeWrapper::GetAttributeText(const std::wstring& name) const {
  std::wstring value;
  m_node.GetAttribute(name, &value);
  return value;
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, const std::wstring& value) {
  m_node.SetAttribute(name, L"", value);
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, LPCWSTR value) {
  SetAttributeText(name, std::wstring(value ? value : L""));
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, LONG value) {
  SetAttributeText(name, XmlFormatInt32(value));
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, SHORT value) {
  SetAttributeText(name, XmlFormatInt32(value));
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, double value) {
  SetAttributeText(name, XmlFormatFixed(value));
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, float value) {
  SetAttributeText(name, XmlFormatFixed(value));
}

void CXmlNodeWrapper::SetAttributeText(const std::wstring& name, bool value) {
  SetAttributeText(name, std::wstring(value ? L"True" : L"False"));
}

XmlDocument CXmlDocumentWrapper::DetachDocument() {
  XmlDocument doc = m_doc;
  m_doc = XmlDocument();
  return doc;
}

bool CXmlDocumentWrapper::Replace(HRESULT hr, const XmlDocument& loaded) {
  // A failed load leaves an empty document, as the object model does.
  m_doc = SUCCEEDED(hr) ? loaded : XmlDocument::CreateNew();
  return SUCCEEDED(hr);
}

bool CXmlDocumentWrapper::LoadFile(const std::wstring& path) {
  if (m_doc.IsNull()) return false;
  XmlDocument loaded;
  return Replace(XmlDocument::Load(WideToUtf8(path), &loaded), loaded);
}

bool CXmlDocumentWrapper::LoadText(const std::wstring& text) {
  if (m_doc.IsNull()) return false;
  XmlDocument loaded;
  return Replace(XmlDocument::LoadXml(text, &loaded), loaded);
}

bool CXmlDocumentWrapper::SaveFile(const std::wstring& path) {
  if (m_doc.IsNull()) return false;
  std::string target = path.empty() ? m_doc.Url() : WideToUtf8(path);
  return !target.empty() && SUCCEEDED(m_doc.Save(target));
}

std::wstring CXmlDocumentWrapper::GetDocumentUrl() const { return Utf8ToWide(m_doc.Url()); }

XmlDocument CXmlNodeListWrapper::ToDocument() const {
  if (m_list.IsNull()) return XmlDocument();
  XmlDocument doc;
  if (FAILED(XmlDocument::LoadXml(L"<NodeList></NodeList>", &doc))) return XmlDocument();
  XmlNode root = doc.DocumentElement();
  for (LONG i = 0; i < m_list.Length(); ++i) root.AppendChild(m_list.Item(i).CloneNode(true));
  return doc;
}
