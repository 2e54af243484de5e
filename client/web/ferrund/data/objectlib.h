#pragma once
// The object library: the XML file the runner writes beside the run script, holding under
// `Root` the top `Object` of every step's description. CObjectLibManager holds the loaded
// document for the process; lookups select nodes in it.
//
// Created on first use and used on the script's thread only.
#include <string>

#include "platform/base/hresult.h"
#include "platform/xml/xml_dom.h"

class CObjectLib {
 public:
  // Loads a file into a new document; FALSE (the previous document kept) when it cannot
  // be read or parsed.
  BOOL Open(const std::string& path);
  // Loads a text into a new document; FALSE (the previous document kept) when it does not parse.
  BOOL LoadXml(const std::wstring& text);
  const XmlDocument& GetDocument() const { return m_document; }
  void Release() { m_document = XmlDocument(); }

 private:
  XmlDocument m_document;
};

// The `Object` element of that `class` and `name` (compared exactly) beneath `parent`: the first
// such child of `parent` itself; when it has none, the first `Object`, depth first in document
// order, whose chain of `Object`s from the library's `Root` carries the same classes and names
// as `parent`'s chain followed by this one. A running library holds one chain per step, so the
// browser of an Open step and the browser holding the next step's page are separate elements.
// Null when there is none.
XmlNode FindChildObject(const XmlNode& parent, const std::wstring& className, const std::wstring& name);

class CObjectLibManager {
 public:
  static CObjectLibManager* GetInstance();
  // S_OK when the file was loaded; E_FAIL (logged) when it cannot be read or parsed, the
  // library loaded before then stays.
  HRESULT LoadXmlFile(const std::string& path);
  // S_OK with the first `Object` child of `Root` of that class and name (compared
  // exactly); S_FALSE with a null node when there is none; E_FAIL when no library is loaded.
  HRESULT GetObjectNode(const std::wstring& className, const std::wstring& name, XmlNode* node);

 private:
  CObjectLib m_lib;
};
