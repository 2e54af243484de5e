// The Internet Explorer find flow: the documents of the current browsers (or of a Frame
// parent's frame), one strategy per document, a try every second until one deadline.
#include <cwchar>
#include <utility>
#include <vector>

#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/ferrund/find/ieframefind.h"
#include "client/web/ferrund/find/iepropertysetfind.h"
#include "client/web/ferrund/find/iexpathfind.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/systime.h"
#include "platform/user/winuser.h"

namespace {

const HRESULT E_NOT_FOUND = VlHr(0x800090F8u);

thread_local const CSearchTimeOut* t_searchTimeOut = nullptr;

IEFindSettings& Settings() {
  static IEFindSettings settings;
  return settings;
}

DWORD TimeOutMs() { return CFindCommon::SearchTimeOutMs(); }

DWORD Elapsed(DWORD start) { return GetTickCount() - start; }

DWORD Remaining(DWORD start) {
  const DWORD timeout = TimeOutMs(), spent = Elapsed(start);
  return spent < timeout ? timeout - spent : 0;
}

typedef std::vector<std::pair<CComPtr<IHTMLDocument2>, HWND>> DocumentList;

// The top documents of the current browsers with a loaded page, taken anew for every
// try (a page that navigated meanwhile is searched as it is now); each waited for within
// what is left of the deadline only.
void TopDocuments(DocumentList* documents, DWORD start) {
  HwndList contents;
  CIEBrowserCommon common;
  common.EnumIEServerWindows(&contents);
  for (HWND content : contents) {
    CComPtr<IWebBrowser2> browser;
    common.GetIWebBrowserInterface(content, &browser);
    CComPtr<IDispatch> dispatch;
    if (!browser || FAILED(browser->get_Document(&dispatch)) || !dispatch) {
      VL_LOG_ERROR(L"get document from iwebbrowser2 faild.");
      continue;
    }
    CComQIPtr<IHTMLDocument2> document(dispatch);
    if (!document) {
      VL_LOG_ERROR(L"from idispatch to document faild.");
      continue;
    }
    WaitDocumentComplete(document, Remaining(start));
    CComBSTR url, title;
    document->get_URL(&url);
    if (!url || !*url || std::wstring(url) == L"about:blank") continue;
    if (FAILED(document->get_title(&title)) || !title || std::wstring(title) == L"轻度新标签页") continue;
    documents->emplace_back(document, content);
  }
  VL_LOG_INFO(L"get current exist existing web browser window number is :" + std::to_wstring(documents->size()));
}

// The document of a frame element.
CComPtr<IHTMLDocument2> FrameDocument(IDispatch* frame) {
  CComPtr<IHTMLDocument2> document;
  CWebCommon().GetFrameDocument(frame, &document);
  if (!document) VL_LOG_ERROR(L"get frame document faild.");
  return document;
}

// One search in one document by the identification type; a property set with index 0
// (identification by text) is searched as a property set.
HRESULT SearchDocument(const std::wstring& xml, const IdentificationXml& ident, const std::wstring& className,
                       bool frameStrategy, IHTMLDocument2* document, int flag, IDispatch** element, DWORD docWaitMs) {
  switch (ident.identType) {
    case IDENT_XPATH:
      if (frameStrategy && className == L"Frame")
        return CIEFrameXPathFindCommon::Find(xml, L"xpath", document, flag, element);
      return CIEXPathFindCommon::Find(xml, L"xpath", document, flag, element, docWaitMs);
    case IDENT_PROPERTY_SET:
    case IDENT_TEXT:
      return CIEPropertySetFindCommon::Find(xml, document, ident.matched, LeadingNumber(ident.index), flag, element);
    default: return E_FAIL;
  }
}

// One try over the documents: S_OK with the first hit.
HRESULT FindElement(const DocumentList& documents, const std::wstring& xml, IDispatch** element, HWND* window,
                    DWORD docWaitMs) {
  VL_LOG_ENTER();
  if (xml.empty()) {
    VL_LOG_ERROR(L"get xml from objectdata faild.");
    return E_FAIL;
  }
  IdentificationXml ident;
  std::vector<std::pair<CComPtr<IDispatch>, HWND>> hits;
  if (SUCCEEDED(CFindCommon::AnalyseXml(xml, &ident))) {
    for (const auto& pair : documents) {
      CComBSTR url;
      if (FAILED(pair.first->get_URL(&url)) || !url) {
        VL_LOG_ERROR(L"get url faild.");
        continue;
      }
      VL_LOG_INFO(L"we will find element in the page (" + std::wstring(url) + L")");
      CComPtr<IDispatch> found;
      if (SUCCEEDED(SearchDocument(xml, ident, L"", false, pair.first, 1, &found, docWaitMs)) && found) {
        VL_LOG_INFO(L"-- Succeed Find Object.");
        hits.emplace_back(found, pair.second);
      } else {
        VL_LOG_INFO(L"-- Failed Find Object.");
      }
    }
  }
  if (hits.empty()) {
    VL_LOG_INFO(L"can not find the element,then wo get faild object xml to solve problem");
    return E_NOT_FOUND;
  }
  VL_LOG_INFO(hits.size() == 1
                  ? L"Object find successfully."
                  : L"we find more than one object in diffent pages. so wo will get the first object to use.");
  *element = hits.front().first.Detach();
  *window = hits.front().second;
  return S_OK;
}

HRESULT NotFound(CObjectData* data, bool handled, IDispatch** element, HWND* window) {
  if (handled && Settings().notFound && Settings().notFound(data, element, window) == S_OK && *element) return S_OK;
  if (*element) (*element)->Release();
  *element = nullptr;
  *window = nullptr;
  return E_NOT_FOUND;
}

// The parent's frame element: the Frame object's own description, found in the top pages.
HRESULT FrameOfParent(const std::wstring& parentXml, IDispatch** frame, HWND* window) {
  return CIEFrameFinder::FindObject(parentXml, frame, window);
}

}  // namespace

BOOL WaitDocumentComplete(IHTMLDocument2* document, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    CComBSTR state;
    if (!document || FAILED(document->get_readyState(&state)) || !state) return FALSE;
    if (std::wstring(state) == L"complete") return TRUE;
    if (Elapsed(start) >= timeoutMs) return FALSE;
    Sleep(500);
  }
}

void CFindCommon::Configure(const IEFindSettings& settings) { Settings() = settings; }

CSearchTimeOut::CSearchTimeOut(DWORD timeoutMs) : m_outer(t_searchTimeOut), m_timeoutMs(timeoutMs) {
  t_searchTimeOut = this;
}

CSearchTimeOut::~CSearchTimeOut() { t_searchTimeOut = m_outer; }

DWORD CFindCommon::SearchTimeOutMs() {
  if (t_searchTimeOut) return t_searchTimeOut->m_timeoutMs;
  if (Settings().timeoutMs) return Settings().timeoutMs();
  const int seconds = CRunConfig::GetInstance()->GetSyncTimeOut();
  return seconds > 0 ? static_cast<DWORD>(seconds) * 1000 : 0;
}

void CFindCommon::EnvPrepare() {
  VL_LOG_ENTER();
  IEBrowserList browsers;
  CIEBrowserCommon common;
  common.GetCurrentIWebBrowsers(&browsers);
  for (const IEBrowserEntry& entry : browsers) {
    entry.browser.p->AddRef();
    ResetIEZoom(entry.browser);
    HWND top = entry.content;
    while (HWND parent = GetParent(top)) top = parent;
    if (top) MaximizeWindow(top);
    CComPtr<IDispatch> dispatch;
    entry.browser->get_Document(&dispatch);
    CComQIPtr<IHTMLDocument2> document(dispatch);
    if (document) common.WaitDocReady(document);
  }
}

HRESULT CFindCommon::FindInPages(const std::wstring& xml, const std::wstring& parentClass,
                                 const std::wstring& parentXml, IDispatch** element, HWND* window) {
  *element = nullptr;
  *window = nullptr;
  const DWORD start = GetTickCount();
  const bool inFrame = wcscasecmp(parentClass.c_str(), L"Frame") == 0;
  // One deadline bounds the tries, the document waits and a Frame parent's frame; the
  // element always gets a first try.
  for (;;) {
    DocumentList documents;
    if (inFrame) {
      CComPtr<IDispatch> frame;
      HWND frameWindow = nullptr;
      if (SUCCEEDED(FrameOfParent(parentXml, &frame, &frameWindow)) && frame) {
        if (CComPtr<IHTMLDocument2> document = FrameDocument(frame)) documents.emplace_back(document, frameWindow);
      }
    } else {
      TopDocuments(&documents, start);
    }
    if (SUCCEEDED(FindElement(documents, xml, element, window, Remaining(start)))) return S_OK;
    if (Elapsed(start) >= TimeOutMs()) return E_NOT_FOUND;
    Sleep(1000);
  }
}

HRESULT CFindCommon::FindObject(CObjectData* data, IDispatch** element, HWND* window) {
  return Find(data, element, window, true);
}

HRESULT CFindCommon::FindForChecker(CObjectData* data, IDispatch** element) {
  VL_LOG_ENTER();
  HWND window = nullptr;
  Find(data, element, &window, false);
  return S_OK;
}

HRESULT CFindCommon::Find(CObjectData* data, IDispatch** element, HWND* window, bool handled) {
  VL_LOG_ENTER_AS(L"CFindCommon::FindObject");
  *element = nullptr;
  *window = nullptr;
  CObjectData* parent = data ? data->GetParent() : nullptr;
  if (!parent) {
    VL_LOG_ERROR(L"get parent of object failed.");
    return E_FAIL;
  }
  VL_LOG_INFO(L"the parent class name is : " + parent->GetClassName() + L" ");
  std::wstring xml, parentXml;
  data->GetXml(xml);
  parent->GetXml(parentXml);
  if (SUCCEEDED(FindInPages(xml, parent->GetClassName(), parentXml, element, window))) return S_OK;
  if (handled && wcscasecmp(parent->GetClassName().c_str(), L"Frame") == 0) {
    // A frame that is not there is the Frame object's fault: its own step is repaired
    // first, and the element looked for in the repaired frame before its step is.
    CComPtr<IDispatch> frame;
    HWND frameWindow = nullptr;
    if (FAILED(FrameOfParent(parentXml, &frame, &frameWindow)) || !frame) {
      IDispatch* repaired = nullptr;
      if (FAILED(NotFound(parent, true, &repaired, &frameWindow)) || !repaired) return E_NOT_FOUND;
      frame.Attach(repaired);
      DocumentList documents;
      if (CComPtr<IHTMLDocument2> document = FrameDocument(frame)) documents.emplace_back(document, frameWindow);
      if (SUCCEEDED(FindElement(documents, xml, element, window, TimeOutMs()))) return S_OK;
    }
  }
  return NotFound(data, handled, element, window);
}

HRESULT CFindCommon::FindFrame(CObjectData* frame, IDispatch** element, HWND* window, DWORD timeoutMs) {
  VL_LOG_ENTER();
  const DWORD start = GetTickCount();
  for (;;) {
    if (SUCCEEDED(CIEFrameFinder::FindObject(frame, element, window)) && *element) return S_OK;
    if (Elapsed(start) >= timeoutMs) break;
    Sleep(1000);
  }
  *element = nullptr;
  *window = nullptr;
  return E_NOT_FOUND;
}

HRESULT CFindCommon::VerifyObject(const std::wstring& xml, const std::wstring& className, IHTMLDocument2* document,
                                  int displayedOnly, IDispatch** element) {
  VL_LOG_ENTER();
  *element = nullptr;
  IdentificationXml ident;
  HRESULT hr = AnalyseXml(xml, &ident);
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"AnalyseXml Faild.");
    return hr;
  }
  hr = SearchDocument(xml, ident, className, true, document, displayedOnly, element, 30000);
  return SUCCEEDED(hr) && *element ? S_OK : E_FAIL;
}
