#include "platform/xml/xml_file_document.h"

#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

bool XmlFileDocument::Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
  return WideToUtf16(a) < WideToUtf16(b);
}

void XmlFileDocument::NewDocument() {
  Close();
  m_doc = XmlDocument::CreateNew();
}

void XmlFileDocument::Close() {
  m_doc = XmlDocument();
  m_path.clear();
  m_namespaces.clear();
}

HRESULT XmlFileDocument::Open(const std::wstring& path) {
  std::string file = WideToUtf8(path);
  if (!XmlIsReadableFile(file)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  NewDocument();
  m_path = path;
  XmlDocument loaded;
  HRESULT hr = XmlDocument::Load(file, &loaded);
  if (SUCCEEDED(hr)) m_doc = loaded;
  return hr;
}

HRESULT XmlFileDocument::Create(const std::wstring& rootName, const std::wstring& prefix,
                                const std::wstring& namespaceUri) {
  NewDocument();
  HRESULT hr = m_doc.SetXmlDeclaration(L"version=\"1.0\" ");
  if (FAILED(hr)) return hr;
  XmlNode root = CreateElement(rootName, prefix, namespaceUri, &hr);
  return FAILED(hr) ? hr : m_doc.AsNode().AppendChild(root);
}

HRESULT XmlFileDocument::LoadXml(std::wstring_view text) {
  NewDocument();
  XmlDocument parsed;
  HRESULT hr = XmlDocument::LoadXml(text, &parsed);
  if (SUCCEEDED(hr)) m_doc = parsed;
  return hr;
}

HRESULT XmlFileDocument::Save(const std::wstring* path) {
  if (m_doc.IsNull()) return E_POINTER;
  const std::wstring& target = path ? *path : m_path;
  if (target.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  HRESULT hr = m_doc.Save(WideToUtf8(target));
  if (SUCCEEDED(hr) && path) m_path = *path;
  return hr;
}

HRESULT XmlFileDocument::SaveFormatted(const std::wstring* path, std::string_view encoding) {
  if (m_doc.IsNull()) return E_POINTER;
  const std::wstring& target = path ? *path : m_path;
  if (target.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  HRESULT hr = m_doc.SaveFormatted(WideToUtf8(target), encoding);
  if (SUCCEEDED(hr) && path) m_path = *path;
  return hr;
}

std::wstring XmlFileDocument::Xml() const { return Root().IsNull() ? std::wstring() : m_doc.Xml(); }

XmlNode XmlFileDocument::CreateElement(const std::wstring& name, const std::wstring& prefix,
                                       const std::wstring& namespaceUri, HRESULT* hr) const {
  return m_doc.CreateElement(XmlQualifiedName(prefix, name), namespaceUri, hr);
}

HRESULT XmlFileDocument::AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri) {
  m_namespaces[prefix] = namespaceUri;
  std::wstring declarations;
  for (const auto& [p, uri] : m_namespaces) declarations += L"xmlns:" + p + L"='" + uri + L"' ";
  return m_doc.SetSelectionNamespaces(declarations);
}
