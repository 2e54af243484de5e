#include "rpa/common/cxml/xml.h"

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

BOOL CXml::IsFileExist(const std::wstring& path) { return XmlIsReadableFile(WideToUtf8(path)); }

BOOL CXml::Open(const std::wstring& path) {
  if (!IsFileExist(path)) return FALSE;
  HRESULT hr = m_doc.Open(path);
  if (FAILED(hr) && hr != E_FAIL) XmlTraceFailure(L"CXml::Open( " + path + L" )", hr);  // not well-formed: no message
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL CXml::Create(const std::wstring& rootName, const std::wstring& prefix, const std::wstring& namespaceUri) {
  HRESULT hr = m_doc.Create(rootName, prefix, namespaceUri);
  if (FAILED(hr)) XmlTraceFailure(L"CXml::Create( " + rootName + L", " + prefix + L", " + namespaceUri + L")", hr);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL CXml::LoadXml(const std::wstring& text) {
  HRESULT hr = m_doc.LoadXml(text);
  if (FAILED(hr) && hr != E_FAIL) XmlTraceFailure(L"CXml::LoadXml", hr);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

CXmlNodePtr CXml::GetRoot() const { return std::make_shared<CXmlNode>(m_doc.Root()); }

CXmlNodePtr CXml::CreateNode(const std::wstring& name, const std::wstring& prefix, const std::wstring& namespaceUri) {
  HRESULT hr;
  XmlNode node = m_doc.CreateElement(name, prefix, namespaceUri, &hr);
  if (FAILED(hr)) XmlTraceFailure(L"CXml::CreateNode( " + name + L", " + prefix + L", " + namespaceUri + L")", hr);
  return std::make_shared<CXmlNode>(node);
}

void CXml::AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri) {
  HRESULT hr = m_doc.AddNamespace(prefix, namespaceUri);
  if (FAILED(hr)) XmlTraceFailure(L"CXml::AddNamespace( " + prefix + L", " + namespaceUri + L")", hr);
}

CXmlNodePtr CXml::SelectSingleNode(const std::wstring& xpath) const {
  CXmlNodePtr root = GetRoot();
  return root->IsNull() ? root : root->SelectSingleNode(xpath);
}

CXmlNodesPtr CXml::SelectNodes(const std::wstring& xpath) const {
  CXmlNodePtr root = GetRoot();
  return root->IsNull() ? std::make_shared<CXmlNodes>() : root->SelectNodes(xpath);
}

BOOL CXml::Save(LPCWSTR path) {
  std::wstring target = path ? path : L"";
  HRESULT hr = m_doc.Save(path ? &target : nullptr);
  if (FAILED(hr)) XmlTraceFailure(L"CXml::Save( " + target + L" )", hr);
  return SUCCEEDED(hr) ? TRUE : FALSE;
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

BOOL CXml::SaveStreamToFile(const std::string& bytes, const std::wstring& path) {
  return !path.empty() && SUCCEEDED(XmlWriteFileReplacing(WideToUtf8(path), bytes)) ? TRUE : FALSE;
}

std::wstring CXml::Base64Encode(const BYTE* bytes, DWORD count) const {
  if (!bytes && count) {
    XmlTraceFailure(L"CXml::Base64Encode", E_POINTER);
    return L"";
  }
  return XmlBase64Encode(bytes, count);
}

BOOL CXml::Base64Decode(const std::wstring& text, BYTE* buffer, LONG* length) const {
  if (XmlBase64DecodeToBuffer(text, buffer, length)) return TRUE;
  XmlTraceFailure(L"CXml::Base64Decode", E_INVALIDARG);
  return FALSE;
}
