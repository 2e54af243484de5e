#pragma once
// The answers about one browser (a tab of the IE stand-in): attributes, description, name.
#include <string>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

struct IWebBrowser2;

class CWebBrowserProxy {
 public:
  // The attribute's text; "not realize" for names this proxy does not answer.
  static std::wstring GetAttr(IWebBrowser2* browser, const std::wstring& name);
  static HRESULT ToXml(IWebBrowser2* browser, const std::wstring& templ, std::wstring* xml);
  static std::wstring GetName(IWebBrowser2* browser);
};
