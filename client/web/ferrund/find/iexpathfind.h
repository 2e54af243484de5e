#pragma once
// CIEXPathFindCommon: an element of one Internet Explorer document by its recorded path,
// in the narrow dialect the proxies report: /HTML[1]/BODY[1]/DIV[2] from the document
// element, or //DIV[@id='main']/UL[1] from an element with an id; every step TAG[n], the
// n-th direct child with that tag (case ignored). Only the last path of the list counts.
#include <string>
#include <vector>

#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
struct IDispatch;
struct IHTMLDocument2;
struct IHTMLElement;

class CIEXPathFindCommon {
 public:
  // S_OK with the element of the item `property` ("xpath"); E_FAIL otherwise. `flag` unused.
  // The document is waited for until complete, `docWaitMs` at most.
  static HRESULT Find(const std::wstring& xml, const std::wstring& property, IHTMLDocument2* document, int flag,
                      IDispatch** element, DWORD docWaitMs = 30000);
  static HRESULT Find(CObjectData* data, const std::wstring& property, IHTMLDocument2* document, int flag,
                      IDispatch** element);
  // The element the value's last path leads to, or null.
  static void GetAvailableObjects(IHTMLDocument2* document, const std::wstring& value, IHTMLElement** element,
                                  DWORD docWaitMs = 30000);
  static HRESULT GetChild(IHTMLElement* parent, const std::wstring& tag, int n, IHTMLElement** child);
  // TRUE when the piece holds "@id=": the tag before its "[" and the id between the next
  // two single quotation marks.
  static bool GetHtmlId(const std::wstring& piece, std::wstring* tag, std::wstring* id);
  // Pieces between separators, empty ones included; a trailing separator adds nothing.
  static std::vector<std::wstring> SplitPath(const std::wstring& text, wchar_t separator);
  // The last path of a comma-separated list with its enclosing quotation marks removed
  // (only when present).
  static std::wstring LastPath(const std::wstring& value);
};
