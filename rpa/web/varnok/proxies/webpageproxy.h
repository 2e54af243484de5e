#pragma once
// The answers about one page or frame document: attributes, description, name.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

struct IHTMLDocument2;

class CWebPageProxy {
 public:
  // The attribute's text as the document gives it; "not realize" for unknown names.
  static std::wstring GetAttr(IHTMLDocument2* document, const std::wstring& name);
  static HRESULT ToXml(IHTMLDocument2* document, const std::wstring& templ, std::wstring* xml);
  static std::wstring GetName(IHTMLDocument2* document);
};
