#include "platform/xml/xml_file_document.h"

#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

bool XmlFileDocument::Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const {
  return WideToUtf16(a) < WideToUtf16(b);
}

void XmlFileDocument::NewDocument() {
  Close();
  doc_ = XmlDocument::CreateNew();
}

void XmlFileDocument::Close() {
  doc_ = XmlDocument();
  path_.clear();
  namespaces_.clear();
}

HRESULT XmlFileDocument::Open(const std::wstring& path) {
  std::string file = WideToUtf8(path);
  if (!XmlIsReadableFile(file)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  NewDocument();
  path_ = path;
  XmlDocument loaded;
  HRESULT hr = XmlDocument::Load(file, &loaded);
  if (SUCCEEDED(hr)) doc_ = loaded;
  return hr;
}

HRESULT XmlFileDocument::Create(const std::wstring& rootName, const std::wstring& prefix,
                                const std::wstring& namespaceUri) {
  NewDocument();
  HRESULT hr = doc_.SetXmlDeclaration(L"version=\"1.0\" ");
  if (FAILED(hr)) return hr;
  XmlNode root = CreateElement(rootName, prefix, namespaceUri, &hr);
  return FAILED(hr) ? hr : doc_.AsNode().AppendChild(root);
}

HRESULT XmlFileDocument::LoadXml(std::wstring_view text) {
  NewDocument();
  XmlDocument parsed;
  HRESULT hr = XmlDocument::LoadXml(text, &parsed);
  if (SUCCEEDED(hr)) doc_ = parsed;
  return hr;
}

HRESULT XmlFileDocument::Save(const std::wstring* path) {
  if (doc_.IsNull()) return E_POINTER;
  const std::wstring& target = path ? *path : path_;
  if (target.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  HRESULT hr = doc_.Save(WideToUtf8(target));
  if (SUCCEEDED(hr) && path) path_ = *path;
  return hr;
}

HRESULT XmlFileDocument::SaveFormatted(const std::wstring* path, std::string_view encoding) {
  if (doc_.IsNull()) return E_POINTER;
  const std::wstring& target = path ? *path : path_;
  if (target.empty()) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
  HRESULT hr = doc_.SaveFormatted(WideToUtf8(target), encoding);
  if (SUCCEEDED(hr) && path) path_ = *path;
  return hr;
}

std::wstring XmlFileDocument::Xml() const { return Root().IsNull() ? std::wstring() : doc_.Xml(); }

XmlNode XmlFileDocument::CreateElement(const std::wstring& name, const std::wstring& prefix,
                                       const std::wstring& namespaceUri, HRESULT* hr) const {
  return doc_.CreateElement(XmlQualifiedName(prefix, name), namespaceUri, hr);
}

HRESULT XmlFileDocument::AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri) {
  namespaces_[prefix] = namespaceUri;
  std::wstring declarations;
  for (const auto& [p, uri] : namespaces_) declarations += L"xmlns:" + p + L"='" + uri + L"' ";
  return doc_.SetSelectionNamespaces(declarations);
}
