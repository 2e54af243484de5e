#pragma once
// Object XML of Chrome objects, each made from its type's identification template
// (an Object element of ObjectIdentification.xml): elements with the attribute values
// that the extension reports, browsers, pages and JavaScript dialogs without asking it.
#include <json/value.h>

#include <functional>
#include <string>

#include "client/common/text/hashmap.h"
#include "platform/base/hresult.h"

// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; empty when none can be made.
std::wstring GUID_Generator();

class CChromeElementProxy {
 public:
  // One attribute of the element at `layers` (a layers text). TRUE when the extension
  // answered with code 0; `value` is set only when it reported the attribute as text.
  static BOOL GetElementAttr(const std::wstring& layers, const std::wstring& name, std::wstring* value);
  // The attributes named by the map's keys, in one request; text answers (and the
  // element's layers for "xpath") are written into the map.
  static BOOL GetElementAttrs(const std::wstring& layers, CHashMap* attrs);
  // The element's object XML from the template of its type, with `class` = className.
  static HRESULT GetElementXml(const std::wstring& layers, const std::wstring& identification,
                               const std::wstring& className, std::wstring* xml);
  // The same from facts the extension noted earlier (a press record's "info": the
  // attributes by name, "xpath" as the list of layers), without asking the page.
  static HRESULT GetElementXmlFromInfo(const Json::Value& info, const std::wstring& identification,
                                       const std::wstring& className, std::wstring* xml);

 private:
  // Fills the template; `ask` writes the values of the names in its map.
  static HRESULT DescribeElement(const std::wstring& identification, const std::wstring& className,
                                 const std::function<BOOL(CHashMap*)>& ask, std::wstring* xml);
};

class CChromeBrowserProxy {
 public:
  static HRESULT GetBrowserXml(const std::wstring& identification, std::wstring* xml);
};

class CChromePageProxy {
 public:
  static HRESULT GetPageXml(const std::wstring& identification, std::wstring* xml);
};

class CChromeDialogProxy {
 public:
  // `accept` is "true" or "false"; the dialog's picture "<accept>.png" is copied from the
  // bridge's image folder into its cache folder and named in ObjImage.
  static HRESULT GetWebDialogXml(const std::wstring& identification, const std::wstring& prompt_text,
                                 const std::wstring& accept, std::wstring* xml);
};
