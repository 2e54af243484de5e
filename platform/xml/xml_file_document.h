#pragma once
// A document bound to the file it was opened from or saved to, with the XPath namespace
// prefixes registered for it: the state that CXml keeps. Every Open, Create and LoadXml
// first drops the current document, path and prefixes (Open of a missing file changes
// nothing); a document that fails to parse leaves an empty one.
#include <map>
#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

class XmlFileDocument {
 public:
  // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the file cannot be read (nothing
  // changes); E_FAIL when it does not parse (the path is kept, the document is empty).
  HRESULT Open(const std::wstring& path);
  // The declaration (version 1.0, no encoding) and an empty root element "prefix:name".
  HRESULT Create(const std::wstring& rootName, const std::wstring& prefix, const std::wstring& namespaceUri);
  HRESULT LoadXml(std::wstring_view text);
  void Close();

  // Saves to `path`, or (null) to the document's own path; a save to `path` remembers it.
  HRESULT Save(const std::wstring* path);
  HRESULT SaveFormatted(const std::wstring* path, std::string_view encoding);

  bool HasDocument() const { return !doc_.IsNull(); }
  const XmlDocument& Document() const { return doc_; }
  const std::wstring& Path() const { return path_; }
  LONG Version() const { return doc_.IsNull() ? 0 : 60; }

  // "" when the document has no root element.
  std::wstring Xml() const;
  XmlNode Root() const { return doc_.DocumentElement(); }
  XmlNode CreateElement(const std::wstring& name, const std::wstring& prefix, const std::wstring& namespaceUri,
                        HRESULT* hr = nullptr) const;
  // Registers (or re-registers) a prefix; the table is listed in prefix order.
  HRESULT AddNamespace(const std::wstring& prefix, const std::wstring& namespaceUri);

 private:
  struct Utf16Less {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
  };
  void NewDocument();

  XmlDocument doc_;
  std::wstring path_;
  std::map<std::wstring, std::wstring, Utf16Less> namespaces_;
};
