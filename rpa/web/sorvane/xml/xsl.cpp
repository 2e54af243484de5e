#include "rpa/web/sorvane/xml/xsl.h"

#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"
#include "rpa/common/cxml/xml.h"

namespace {
BOOL Report(const std::wstring& operation, HRESULT hr) {
  if (SUCCEEDED(hr)) return TRUE;
  XmlTraceFailure(operation, hr);
  return FALSE;
}
}  // namespace

BOOL CXsl::Open(const std::wstring& stylesheetPath) {
  return Report(L"CXsl::Open(" + stylesheetPath + L")", m_transform.Load(WideToUtf8(stylesheetPath)));
}

BOOL CXsl::AddParameter(const std::wstring& name, const std::wstring& value, const std::wstring& namespaceUri) {
  return Report(L"CXsl::AddParameter( " + name + L", " + value + L", " + namespaceUri + L")",
                m_transform.AddParameter(name, value, namespaceUri));
}

BOOL CXsl::Transform(const CXml& source, const std::wstring& outputPath) {
  return Report(L"CXsl::Transform", m_transform.TransformToFile(source.GetDocument(), WideToUtf8(outputPath)));
}
