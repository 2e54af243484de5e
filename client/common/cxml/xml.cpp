#include "client/common/cxml/xml.h"

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

BOOL CXml::IsFileExist(const std::wstring& path) { return XmlIsReadableFile(WideToUtf8(path)); }

BOOL CXml::Open(const std::wstring& path) { return SUCCEEDED(m_doc.Open(path)) ? TRUE : FALSE; }

BOOL CXml::Create(const std::wstring& rootName, const std::wstring& prefix, const std::wstring& namespaceUri) {
  return SUCCEEDED(m_doc.Create(rootName, prefix, namespaceUri)) ? TRUE : FALSE;
}

BOOL CXml::LoadXml(const std::wstring& text) { return SUCCEEDED(m_doc.LoadXml(text)) ? TRUE : FALSE; }

void CXml::Close() { m_doc.Close(); }

BOOL CXml::Save(LPCWSTR path) {
  std::wstring target = path ? path : L"";
  return SUCCEEDED(m_doc.Save(path ? &target : nullptr)) ? TRUE : FALSE;
}

BOOL CXml::SaveWithFormatted(LPCWSTR path, LPCWSTR encoding) {
  if (!m_doc.HasDocument()) return FALSE;
  std::wstring target = path ? path : L"";
  HRESULT hr = m_doc.SaveFormatted(path ? &target : nullptr, WideToUtf8(encoding ? encoding : L"UTF-8"));
  if (hr == E_INVALIDARG) {  // the document could not be written in that encoding
    CLog().Write(LOG_LEVEL_ERROR, XmlFailureText(L"CXml::SaveWithFormatted( " + target + L" )", hr),
                 __FILE__, __LINE__);
  }
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

std::wstring CXml::GetXml() const { return m_doc.Xml(); }

CXmlNodePtr CXml::GetRoot() const { return std::make_shared<CXmlNode>(m_doc.Root()); }

CXmlNodePtr CXml::SelectSingleNode(const std::wstring& xpath) const {
  return std::make_shared<CXmlNode>(m_doc.SelectSingleNode(xpath));
}

CXmlNodesPtr CXml::SelectNodes(const std::wstring& xpath) const {
  return std::make_shared<CXmlNodes>(m_doc.SelectNodes(xpath));
}

CXmlNodePtr CXml::CreateNode(const std::wstring& name, const std::wstring& prefix, const std::wstring& namespaceUri) {
  return std::make_shared<CXmlNode>(m_doc.CreateElement(name, prefix, namespaceUri));
}

void CXml::AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri) {
  m_doc.AddNamespace(prefix, namespaceUri);
}

std::wstring CXml::Base64Encode(const BYTE* bytes, DWORD count) const {
  return bytes || count == 0 ? XmlBase64Encode(bytes, count) : std::wstring();
}

BOOL CXml::Base64Decode(const std::wstring& text, std::vector<BYTE>* bytes) const {
  return XmlBase64Decode(text, bytes);
}

BOOL CXml::Base64Decode(const std::wstring& text, BYTE* buffer, LONG* length) const {
  return XmlBase64DecodeToBuffer(text, buffer, length);
}

BOOL CXsl::Open(const std::wstring& stylesheetPath) {
  return SUCCEEDED(m_transform.Load(WideToUtf8(stylesheetPath))) ? TRUE : FALSE;
}

BOOL CXsl::AddParameter(const std::wstring& name, const std::wstring& value, const std::wstring& namespaceUri) {
  return SUCCEEDED(m_transform.AddParameter(name, value, namespaceUri)) ? TRUE : FALSE;
}

BOOL CXsl::Transform(const CXml& input, const std::wstring& outputPath) {
  return SUCCEEDED(m_transform.TransformToFile(input.GetDocument(), WideToUtf8(outputPath))) ? TRUE : FALSE;
}
