#pragma once
// XSLT 1.0 over documents of the XML layer. A transformation may read local files
// (document(), xsl:import) but never writes a file, creates a folder or reaches the
// network; documents it loads are parsed with the layer's safe settings.
#include <memory>
#include <string>
#include <string_view>

#include "platform/xml/xml_dom.h"

class XslTransform {
 public:
  XslTransform();
  ~XslTransform();
  XslTransform(const XslTransform&) = delete;
  XslTransform& operator=(const XslTransform&) = delete;

  // Loads and compiles a stylesheet file; the previous one (and its parameters) go.
  HRESULT Load(const std::string& stylesheetPath);
  bool IsLoaded() const;
  // A top-level parameter, passed as a string (never evaluated as an expression).
  HRESULT AddParameter(std::wstring_view name, std::wstring_view value, std::wstring_view namespaceUri = {});
  // Transforms a copy of `input` (the input itself is never changed) into the bytes the
  // stylesheet's output method and encoding make.
  HRESULT Transform(const XmlDocument& input, std::string* output) const;
  // The same, written to a temporary file that then replaces `path`.
  HRESULT TransformToFile(const XmlDocument& input, const std::string& path) const;
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
