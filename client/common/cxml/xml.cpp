#include "client/common/cxml/xml.h"

#include "client/common/cxml/xmldomcommon.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

BOOL CXml::IsFileExist(const std::wstring& path) { return XmlIsReadableFile(WideToUtf8(path)); }

BOOL CXml::Open(const std::wstring& path) {
  HRESULT hr = m_doc.Open(path);
  // Neither a missing file nor one that does not parse is a failure worth a line.
  if (hr == E_FAIL || hr == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return FALSE;
  return Report(L"CXml::Open( " + path + L" )", hr);
}

BOOL CXml::Create(const std::wstring& rootName, const std::wstring& prefix, const std::wstring& namespaceUri) {
  HRESULT hr = m_doc.Create(rootName, prefix, namespaceUri);
  if (SUCCEEDED(hr)) return TRUE;
  return Report(L"CXml::Create( " + rootName + L", " + prefix + L", " + namespaceUri + L")", hr);
}

BOOL CXml::LoadXml(const std::wstring& text) {
  HRESULT hr = m_doc.LoadXml(text);
  return hr == E_FAIL ? FALSE : Report(L"CXml::LoadXml", hr);  // not well-formed: no line
}

void CXml::Close() { m_doc.Close(); }

BOOL CXml::Save(LPCWSTR path) {
  std::wstring target = path ? path : L"";
  HRESULT hr = m_doc.Save(path ? &target : nullptr);
  return SUCCEEDED(hr) ? TRUE : Report(L"CXml::Save( " + target + L" )", hr);
}

BOOL CXml::SaveWithFormatted(LPCWSTR path, LPCWSTR encoding) {
  if (!m_doc.HasDocument()) return FALSE;
  std::wstring target = path ? path : L"";
  HRESULT hr = m_doc.SaveFormatted(path ? &target : nullptr, WideToUtf8(encoding ? encoding : L"UTF-8"));
  if (hr == E_INVALIDARG) {  // the document could not be written in that encoding
    CLog().Write(LOG_LEVEL_ERROR, XmlFailureText(L"CXml::SaveWithFormatted( " + target + L" )", hr), __FILE__,
                 __LINE__);
  }
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL CXml::SaveStreamToFile(const std::string& bytes, const std::wstring& path) {
  return !path.empty() && SUCCEEDED(XmlWriteFileReplacing(WideToUtf8(path), bytes)) ? TRUE : FALSE;
}

std::wstring CXml::GetXml() const { return m_doc.Xml(); }

CXmlNodePtr CXml::GetRoot() const { return std::make_shared<CXmlNode>(m_doc.Root(), m_diagnostics); }

CXmlNodePtr CXml::SelectSingleNode(const std::wstring& xpath) const {
  CXmlNodePtr root = GetRoot();
  return root->IsNull() ? root : root->SelectSingleNode(xpath);
}

CXmlNodesPtr CXml::SelectNodes(const std::wstring& xpath) const {
  CXmlNodePtr root = GetRoot();
  return root->IsNull() ? std::make_shared<CXmlNodes>(XmlNodeList(), m_diagnostics) : root->SelectNodes(xpath);
}

CXmlNodePtr CXml::CreateNode(const std::wstring& name, const std::wstring& prefix, const std::wstring& namespaceUri) {
  XmlNode node = CreateElementIn(m_doc.Document(), name, prefix, namespaceUri, m_diagnostics);
  return std::make_shared<CXmlNode>(node, m_diagnostics);
}

void CXml::AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri) {
  HRESULT hr = m_doc.AddNamespace(prefix, namespaceUri);
  if (FAILED(hr)) Report(L"CXml::AddNamespace( " + prefix + L", " + namespaceUri + L")", hr);
}

std::wstring CXml::Base64Encode(const BYTE* bytes, DWORD count) const {
  if (!bytes && count) {
    Report(L"CXml::Base64Encode", E_POINTER);
    return L"";
  }
  return XmlBase64Encode(bytes, count);
}

BOOL CXml::Base64Decode(const std::wstring& text, BYTE* buffer, LONG* length) const {
  return Report(L"CXml::Base64Decode", XmlBase64DecodeToBuffer(text, buffer, length) ? S_OK : E_INVALIDARG);
}

BOOL CXml::Base64Decode(const std::wstring& text, std::vector<BYTE>* bytes) const {
  return Report(L"CXml::Base64Decode", XmlBase64Decode(text, bytes) ? S_OK : E_INVALIDARG);
}

BOOL CXsl::Open(const std::wstring& stylesheetPath) {
  HRESULT hr = m_transform.Load(WideToUtf8(stylesheetPath));
  return SUCCEEDED(hr) ? TRUE : XmlReport(m_diagnostics, L"CXsl::Open(" + stylesheetPath + L")", hr);
}

BOOL CXsl::AddParameter(const std::wstring& name, const std::wstring& value, const std::wstring& namespaceUri) {
  HRESULT hr = m_transform.AddParameter(name, value, namespaceUri);
  if (SUCCEEDED(hr)) return TRUE;
  return XmlReport(m_diagnostics, L"CXsl::AddParameter( " + name + L", " + value + L", " + namespaceUri + L")", hr);
}

BOOL CXsl::Transform(const CXml& input, const std::wstring& outputPath) {
  return XmlReport(m_diagnostics, L"CXsl::Transform",
                   m_transform.TransformToFile(input.GetDocument(), WideToUtf8(outputPath)));
}
