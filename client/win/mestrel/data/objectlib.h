#pragma once
// CObjectLibManagerEx: the object library the root object loaded, one per process. A failed
// load keeps the library loaded before it.
#include <string>

#include "platform/base/hresult.h"
#include "platform/xml/xml_dom.h"

class CObjectLibManagerEx {
 public:
  static CObjectLibManagerEx* GetInstance();
  // Loads the library at `path` (the same path again: nothing). E_FAIL when it cannot be read.
  HRESULT Open(const std::wstring& path);
  bool IsLoaded() const { return !m_document.IsNull(); }
  // The first node the XPath selects: S_OK; 0x80009003 when none does or no library is loaded.
  HRESULT GetObjectNode(const std::wstring& xpath, XmlNode* node) const;
  // Writes the library back to its file: S_OK (nothing loaded: nothing written) or 0x80009001.
  HRESULT Save() const;

 private:
  std::wstring m_path;
  XmlDocument m_document;
};
