#pragma once
// CFindCommon: reading an object description for the finders (analysexml.cpp) and the
// Internet Explorer find flow (iefindflow.cpp): the documents of the open browsers, one
// strategy per document by identification type, tries until the synchronisation time-out.
// Stateless; every element handed out carries one reference for the caller.
#include <string>
#include <vector>

#include "client/common/text/hashmap.h"
#include "client/web/ferrund/find/identtype.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;
struct IDispatch;
struct IHTMLDocument2;

// What the identification overload of AnalyseXml reads.
struct IdentificationXml {
  int identType = IDENT_XPATH;
  std::wstring xpath, xpaths, index;
  CHashMap matched;  // items with a non-zero "match", one per name
};

// What editions of the package differ in, set once at start. Without a time-out source
// the run configuration's synchronisation time-out is read on every pass; without a
// not-found handler a missing element stays missing.
struct IEFindSettings {
  DWORD (*timeoutMs)() = nullptr;
  // May deliver the element after all: S_OK with it, anything else keeps it missing.
  HRESULT (*notFound)(CObjectData* data, IDispatch** element, HWND* window) = nullptr;
};

// Within its scope, the finders of the calling thread search for `timeoutMs` instead of
// the edition's or the run configuration's time-out (a check with a time-out of its own).
class CSearchTimeOut {
 public:
  static constexpr LONG kMaxSeconds = 24 * 3600;
  explicit CSearchTimeOut(DWORD timeoutMs);
  ~CSearchTimeOut();
  CSearchTimeOut(const CSearchTimeOut&) = delete;
  CSearchTimeOut& operator=(const CSearchTimeOut&) = delete;

 private:
  const CSearchTimeOut* m_outer;
  DWORD m_timeoutMs;
  friend class CFindCommon;
};

class CFindCommon {
 public:
  static void Configure(const IEFindSettings& settings);
  // How long the finders of both browsers search for an element: the thread's
  // CSearchTimeOut, else the edition's time-out source, else the run configuration's
  // synchronisation time-out.
  static DWORD SearchTimeOutMs();

  // Every item of the first "//Object/Properties", in document order, duplicates kept.
  static HRESULT AnalyseXml(const std::wstring& xml, CHashMap* items);
  // The root Object's "identtype", the "xpath", "xpaths" and "index" values (the last of
  // each name wins) and the compared items of "/Object/Properties".
  static HRESULT AnalyseXml(const std::wstring& xml, IdentificationXml* out);
  // The root Object's class and picture names.
  static HRESULT AnalyseXml(const std::wstring& xml, std::wstring* className, std::wstring* objImage,
                            std::wstring* bgImage);

  // Zoom 100, maximised, document complete, for every current browser.
  static void EnvPrepare();
  // The element of a test object: S_OK; E_FAIL without parent data; 0x800090F8 when not
  // found by the synchronisation time-out. `window` is the content window it was found in.
  static HRESULT FindObject(CObjectData* data, IDispatch** element, HWND* window);
  // The search of FindObject from descriptions: the object's and, for a Frame parent, the
  // parent's. S_OK or 0x800090F8.
  static HRESULT FindInPages(const std::wstring& xml, const std::wstring& parentClass, const std::wstring& parentXml,
                             IDispatch** element, HWND* window);
  // FindObject that always answers S_OK; the element or null.
  static HRESULT FindForChecker(CObjectData* data, IDispatch** element);
  // The frame element of a Frame test object, tried every second within `timeoutMs`.
  static HRESULT FindFrame(CObjectData* frame, IDispatch** element, HWND* window, DWORD timeoutMs);
  // One search in one document (no waiting beyond the document's own readiness).
  static HRESULT VerifyObject(const std::wstring& xml, const std::wstring& className, IHTMLDocument2* document,
                              int displayedOnly, IDispatch** element);

 private:
  static HRESULT Find(CObjectData* data, IDispatch** element, HWND* window, bool handled);
};

// Polls the document's ready state every 500 ms until "complete" or `timeoutMs` passed;
// FALSE when it did not complete (or cannot be read).
BOOL WaitDocumentComplete(IHTMLDocument2* document, DWORD timeoutMs);

// The number a text starts with (blanks and a sign allowed); `otherwise` without digits.
int LeadingNumber(const std::wstring& text, int otherwise = 0);
