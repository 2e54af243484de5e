#pragma once
// CXsl of the process-automation package: loads a stylesheet, takes string parameters and
// transforms a CXml document into a file. A transformation may read local files but never
// writes files of its own or reaches the network. Failures write a diagnostic line.
#include <string>

#include "platform/base/types.h"
#include "platform/xml/xml_xslt.h"

class CXml;

class CXsl {
 public:
  CXsl() = default;
  ~CXsl() { Close(); }
  CXsl(const CXsl&) = delete;
  CXsl& operator=(const CXsl&) = delete;

  BOOL Open(const std::wstring& stylesheetPath);
  BOOL AddParameter(const std::wstring& name, const std::wstring& value, const std::wstring& namespaceUri = L"");
  // TRUE only when the output file was written.
  BOOL Transform(const CXml& source, const std::wstring& outputPath);
  void Close() { m_transform.Close(); }

 private:
  XslTransform m_transform;
};
