#include "client/common/cxml/xml.h"

#include <cstring>

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

namespace {

// The version of the document object model the layer provides.
const LONG kDomVersion = 60;

CXmlNodePtr NullNode() { return std::make_shared<CXmlNode>(); }

}  // namespace

bool CXml::Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
  return WideToUtf16(a) < WideToUtf16(b);
}

BOOL CXml::IsFileExist(const std::wstring& path) { return XmlIsReadableFile(WideToUtf8(path)); }

BOOL CXml::CreateDocument() {
  Close();
  m_doc = XmlDocument::CreateNew();
  if (m_doc.IsNull()) return FALSE;
  m_version = kDomVersion;
  return TRUE;
}

BOOL CXml::Open(const std::wstring& path) {
  if (!IsFileExist(path)) return FALSE;
  if (!CreateDocument()) return FALSE;
  m_path = path;
  XmlDocument loaded;
  if (FAILED(XmlDocument::Load(WideToUtf8(path), &loaded))) return FALSE;
  m_doc = loaded;
  return TRUE;
}

BOOL CXml::Create(const std::wstring& rootName, const std::wstring& prefix, const std::wstring& namespaceUri) {
  if (!CreateDocument()) return FALSE;
  if (FAILED(m_doc.SetXmlDeclaration(L"version=\"1.0\" "))) return FALSE;
  CXmlNodePtr root = CreateNode(rootName, prefix, namespaceUri);
  return !root->IsNull() && SUCCEEDED(m_doc.AsNode().AppendChild(root->GetNode())) ? TRUE : FALSE;
}

BOOL CXml::LoadXml(const std::wstring& text) {
  if (!CreateDocument()) return FALSE;
  XmlDocument parsed;
  if (FAILED(XmlDocument::LoadXml(text, &parsed))) return FALSE;
  m_doc = parsed;
  return TRUE;
}

void CXml::Close() {
  m_doc = XmlDocument();
  m_path.clear();
  m_namespaces.clear();
  m_version = 0;
}

BOOL CXml::Save(LPCWSTR path) {
  if (m_doc.IsNull()) return FALSE;
  std::wstring target = path ? std::wstring(path) : m_path;
  if (target.empty() || FAILED(m_doc.Save(WideToUtf8(target)))) return FALSE;
  if (path) m_path = path;
  return TRUE;
}

BOOL CXml::SaveWithFormatted(LPCWSTR path, LPCWSTR encoding) {
  if (m_doc.IsNull()) return FALSE;
  std::wstring target = path ? std::wstring(path) : m_path;
  std::string bytes;
  HRESULT hr = m_doc.ToBytes(&bytes, true, WideToUtf8(encoding ? encoding : L"UTF-8"));
  if (FAILED(hr)) {
    CLog().Write(LOG_LEVEL_ERROR, L"CXml::SaveWithFormatted( " + target + L" ) failed:" + XmlErrorText(hr) + L"\n",
                 __FILE__, __LINE__);
    return FALSE;
  }
  if (!SaveStreamToFile(bytes, target)) return FALSE;
  if (path) m_path = path;
  return TRUE;
}

BOOL CXml::SaveStreamToFile(const std::string& bytes, const std::wstring& path) {
  return !path.empty() && SUCCEEDED(XmlWriteFileReplacing(WideToUtf8(path), bytes)) ? TRUE : FALSE;
}

std::wstring CXml::GetXml() const { return m_doc.DocumentElement().IsNull() ? std::wstring() : m_doc.Xml(); }

CXmlNodePtr CXml::GetRoot() const { return std::make_shared<CXmlNode>(m_doc.DocumentElement()); }

CXmlNodePtr CXml::SelectSingleNode(const std::wstring& xpath) const {
  CXmlNodePtr root = GetRoot();
  return root->IsNull() ? NullNode() : root->SelectSingleNode(xpath);
}

CXmlNodesPtr CXml::SelectNodes(const std::wstring& xpath) const {
  CXmlNodePtr root = GetRoot();
  return root->IsNull() ? std::make_shared<CXmlNodes>() : root->SelectNodes(xpath);
}

CXmlNodePtr CXml::CreateNode(const std::wstring& name, const std::wstring& prefix, const std::wstring& namespaceUri) {
  std::wstring qualified = prefix.empty() ? name : prefix + L":" + name;
  return std::make_shared<CXmlNode>(m_doc.CreateElement(qualified, namespaceUri));
}

void CXml::AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri) {
  m_namespaces[prefix] = namespaceUri;
  std::wstring declarations;
  for (const auto& [p, uri] : m_namespaces) declarations += L"xmlns:" + p + L"='" + uri + L"' ";
  m_doc.SetSelectionNamespaces(declarations);
}

std::wstring CXml::Base64Encode(const BYTE* bytes, DWORD count) const {
  return bytes || count == 0 ? XmlBase64Encode(bytes, count) : std::wstring();
}

BOOL CXml::Base64Decode(const std::wstring& text, std::vector<BYTE>* bytes) const {
  return XmlBase64Decode(text, bytes);
}

BOOL CXml::Base64Decode(const std::wstring& text, BYTE* buffer, LONG* length) const {
  if (!length) return FALSE;
  std::vector<BYTE> bytes;
  if (!XmlBase64Decode(text, &bytes)) return FALSE;
  LONG capacity = *length;
  *length = static_cast<LONG>(bytes.size());
  if (!buffer) return TRUE;
  if (capacity < *length) return FALSE;
  if (!bytes.empty()) memcpy(buffer, bytes.data(), bytes.size());
  return TRUE;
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
