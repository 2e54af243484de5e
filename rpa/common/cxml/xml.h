#pragma once
// CXml of the process-automation edition's XML library: one document with the path of
// its file (ObjectIdentification.xml, the identification and description XML of browsers,
// pages and elements, and the edition's configuration store). Nodes and lists are handed
// out as CXmlNode and CXmlNodes pointers that stay usable after Close.
//
// Parsing never reaches the network, expands no external entity and loads no DTD. Saving
// writes a temporary file and renames it over the target. Failures write a diagnostic line
// (XmlTrace); SaveWithFormatted logs its failure at ERROR instead.
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/xml/xml_file_document.h"
#include "rpa/common/cxml/xmlnode.h"

class CXml {
 public:
  CXml() = default;
  ~CXml() { Close(); }
  CXml(const CXml&) = delete;
  CXml& operator=(const CXml&) = delete;

  static BOOL IsFileExist(const std::wstring& path);

  // A missing file changes nothing; otherwise the old document goes, the path is kept and a
  // file that does not parse leaves an empty document (FALSE, no message).
  BOOL Open(const std::wstring& path);
  BOOL Create(const std::wstring& rootName, const std::wstring& prefix = L"", const std::wstring& namespaceUri = L"");
  BOOL LoadXml(const std::wstring& text);
  void Close() { m_doc.Close(); }

  std::wstring GetFilePath() const { return m_doc.Path(); }
  LONG GetVersion() const { return m_doc.Version(); }
  XmlDocument GetDocument() const { return m_doc.Document(); }

  CXmlNodePtr GetRoot() const;
  CXmlNodePtr CreateNode(const std::wstring& name, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"");
  void AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri);
  CXmlNodePtr SelectSingleNode(const std::wstring& xpath) const;
  CXmlNodesPtr SelectNodes(const std::wstring& xpath) const;
  // The whole document with its declaration; "" without a root element.
  std::wstring GetXml() const { return m_doc.Xml(); }

  BOOL Save(LPCWSTR path = nullptr);
  BOOL SaveWithFormatted(LPCWSTR path = nullptr, LPCWSTR encoding = L"UTF-8");
  // Writes the bytes to the file (replacing it whole).
  static BOOL SaveStreamToFile(const std::string& bytes, const std::wstring& path);

  std::wstring Base64Encode(const BYTE* bytes, DWORD count) const;
  // Without a buffer only `*length` is set. With one, `*length` gives its size on entry; a
  // buffer too small is left untouched (FALSE, `*length` = the length needed).
  BOOL Base64Decode(const std::wstring& text, BYTE* buffer, LONG* length) const;

 private:
  XmlFileDocument m_doc;
};
