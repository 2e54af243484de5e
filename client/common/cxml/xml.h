#pragma once
// CXml: one XML document with the path of its file, as the common library, the web modules
// and the process-automation edition read and write it (configuration files, the object
// library, ObjectIdentification.xml, object descriptions from the service and from web
// pages). CXsl applies a stylesheet to a CXml document.
//
// Usual sequence: Open / LoadXml / Create, then queries and edits through SelectSingleNode,
// SelectNodes, GetRoot and the CXmlNode operations, then Save / SaveWithFormatted (or GetXml
// for documents that travel as text), then Close. Nothing throws; failures give FALSE, "",
// a null node or an empty list. Nodes handed out stay valid after Close.
//
// The common library uses the silent mode; the process-automation edition constructs its
// documents and stylesheets with XmlDiagnostics::kTrace, so that failures also write their
// diagnostic line (a file that does not parse writes none). In either mode
// SaveWithFormatted logs its failure at ERROR.
//
// Parsing never reaches the network, expands no external entity and loads no DTD. Saving
// writes a temporary file and renames it over the target, so a failed save leaves the old
// file whole.
#include <string>
#include <vector>

#include "client/common/cxml/xmlnode.h"
#include "platform/base/types.h"
#include "platform/xml/xml_file_document.h"
#include "platform/xml/xml_xslt.h"

class CXml {
 public:
  explicit CXml(XmlDiagnostics diagnostics = XmlDiagnostics::kSilent) : m_diagnostics(diagnostics) {}
  ~CXml() { Close(); }
  CXml(const CXml&) = delete;
  CXml& operator=(const CXml&) = delete;

  // TRUE when the file exists and can be opened for reading.
  static BOOL IsFileExist(const std::wstring& path);

  // A missing file changes nothing and gives FALSE. Otherwise the previous document goes,
  // the path is kept, and a file that does not parse leaves an empty document.
  BOOL Open(const std::wstring& path);
  // A new document: the declaration (version 1.0, no encoding) and an empty root element.
  BOOL Create(const std::wstring& rootName, const std::wstring& prefix = L"", const std::wstring& namespaceUri = L"");
  BOOL LoadXml(const std::wstring& text);
  void Close();

  // Saves to `path`, or to the document's own path when it is absent (a document that
  // has none cannot be saved that way); a successful save to `path` remembers it.
  BOOL Save(LPCWSTR path = nullptr);
  // Saves indented, with a declaration that names `encoding` (callers pass "UTF-8").
  BOOL SaveWithFormatted(LPCWSTR path = nullptr, LPCWSTR encoding = L"UTF-8");
  // Writes the bytes to the file (replacing it whole).
  static BOOL SaveStreamToFile(const std::string& bytes, const std::wstring& path);

  // The whole document as text; "" when it has no root element.
  std::wstring GetXml() const;
  CXmlNodePtr GetRoot() const;
  // XPath with the root element as context: relative expressions start at the root element.
  CXmlNodePtr SelectSingleNode(const std::wstring& xpath) const;
  CXmlNodesPtr SelectNodes(const std::wstring& xpath) const;
  // A new element of this document ("prefix:name" in the namespace), in no tree yet.
  CXmlNodePtr CreateNode(const std::wstring& name, const std::wstring& prefix = L"",
                         const std::wstring& namespaceUri = L"");
  // Registers a prefix for XPath queries (until the next Open, Create, LoadXml or Close).
  void AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri);

  std::wstring Base64Encode(const BYTE* bytes, DWORD count) const;
  // Decodes Base64 text. Without a buffer only `*length` is set to the decoded length.
  // With one, `*length` gives its size on entry: a buffer too small is left untouched
  // (FALSE, `*length` = the length needed); else the bytes are copied and `*length` set.
  BOOL Base64Decode(const std::wstring& text, BYTE* buffer, LONG* length) const;
  BOOL Base64Decode(const std::wstring& text, std::vector<BYTE>* bytes) const;

  LONG GetVersion() const { return m_doc.Version(); }
  std::wstring GetPath() const { return m_doc.Path(); }
  std::wstring GetFilePath() const { return m_doc.Path(); }
  XmlDocument GetDocument() const { return m_doc.Document(); }

 private:
  BOOL Report(std::wstring_view operation, HRESULT hr) const { return XmlReport(m_diagnostics, operation, hr); }

  XmlFileDocument m_doc;
  XmlDiagnostics m_diagnostics;
};

class CXsl {
 public:
  explicit CXsl(XmlDiagnostics diagnostics = XmlDiagnostics::kSilent) : m_diagnostics(diagnostics) {}
  ~CXsl() { Close(); }
  CXsl(const CXsl&) = delete;
  CXsl& operator=(const CXsl&) = delete;

  BOOL Open(const std::wstring& stylesheetPath);
  // A stylesheet parameter, passed as a string.
  BOOL AddParameter(const std::wstring& name, const std::wstring& value, const std::wstring& namespaceUri = L"");
  // Transforms the document of `input` and writes the result to `outputPath`; TRUE only
  // when the file was written.
  BOOL Transform(const CXml& input, const std::wstring& outputPath);
  void Close() { m_transform.Close(); }

 private:
  XslTransform m_transform;
  XmlDiagnostics m_diagnostics;
};
