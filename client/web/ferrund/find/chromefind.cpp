#include "client/web/ferrund/find/chromefind.h"

#include <algorithm>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/analysexml.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/ferrund/find/pathitem.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/systime.h"
#include "platform/input/xwindows.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

namespace {

const wchar_t kXPath[] = L"xpath";
// Between tries for an object not there yet. Mostly the page is still loading after the
// step before navigated, and is ready well within a second: tries are close together in
// that first second, which finds it sooner, and further apart after it.
const DWORD kQuickRetryMs = 50;
const DWORD kQuickRetriesForMs = 1000;
const DWORD kRetryMs = 200;
// Bound of the wait for the extension before a find: it reconnects within a tenth of a second
// after a bridge closed, and a browser that is not there does not hold the find up for long.
const DWORD kExtensionWaitMs = 1000;

bool Expired(DWORD start, DWORD timeoutMs) { return GetTickCount() - start >= timeoutMs; }

void PauseBeforeRetry(DWORD start) { Sleep(Expired(start, kQuickRetriesForMs) ? kRetryMs : kQuickRetryMs); }

// The first find of a script comes right after its interpreter started: the extension is
// given a moment to find this interpreter's bridge before the page is asked about, so that
// the first question is not lost to "not connected" and the find's next try.
void WaitForExtension(IBridgeChannel* channel, DWORD boundMs = kExtensionWaitMs) {
  if (auto* loader = dynamic_cast<CCalvorManager*>(channel)) CChromeCommon::WaitExtension(loader, boundMs);
}

// One try by path for a description; the log says how it went.
void TryByPath(IBridgeChannel* channel, const std::wstring& xml, std::wstring& layers) {
  int identType = -1;
  if (FAILED(AnalyseXml(xml, &identType, nullptr)) || identType != 0) return;
  HRESULT hr = CChromeXPathFindCommon::Find(channel, xml, kXPath, layers);
  VL_LOG_INFO(FAILED(hr) || layers.empty() ? L"-- Failed Find Object." : L"-- Succeed Find Object.");
}

}  // namespace

HRESULT CChromeXPathFindCommon::Find(IBridgeChannel* channel, const std::wstring& xml, const std::wstring& property,
                                     std::wstring& layers) {
  VL_LOG_ENTER();
  CHashMap items;
  if (FAILED(AnalyseXml(xml, nullptr, &items))) return E_FAIL;
  std::wstring value;
  if (!TakePathItem(items, property, &value)) return E_FAIL;
  BOOL exists = FALSE;
  // A question that got no reply finds nothing this try; a refused or invalid one fails
  // (the command layer logged the cause).
  if (!CChromeCommon::IsElementExists(channel, value, &exists)) return E_FAIL;
  if (exists) layers = value;
  return S_OK;
}

HRESULT CChromeXPathFindCommon::Find(IBridgeChannel* channel, CObjectData* data, const std::wstring& property,
                                     std::wstring& layers) {
  std::wstring xml;
  if (!data || !data->GetXml(xml)) return E_FAIL;
  return Find(channel, xml, property, layers);
}

HRESULT CChromeFrameFinder::FindObject(IBridgeChannel* channel, CObjectData* frame, std::wstring& layers) {
  std::wstring xml;
  if (frame && frame->GetXml(xml)) TryByPath(channel, xml, layers);
  return layers.empty() ? E_FAIL : S_OK;
}

HRESULT CChromeFrameFinder::Find(IBridgeChannel* channel, const std::wstring& xml, const std::wstring& property,
                                 std::wstring& layers) {
  return CChromeXPathFindCommon::Find(channel, xml, property, layers);
}

HRESULT CChromeFindCommon::EnvPrepare(IBridgeChannel* channel) {
  VL_LOG_ENTER();
  VlTrackXWindows();
  if (HWND chrome = FindWindow(L"Chrome_WidgetWin_1", nullptr)) SetForegroundWindow(chrome);
  WaitForExtension(channel);
  return CChromeCommon::WaitDocReady(channel, 30000) ? S_OK : E_FAIL;
}

HRESULT CChromeFindCommon::FindElement(IBridgeChannel* channel, CObjectData* data, std::wstring& layers) {
  VL_LOG_ENTER();
  std::wstring xml;
  if (!data || !data->GetXml(xml) || xml.empty()) {
    VL_LOG_ERROR(L"get xml from objectdata faild.");
    return E_FAIL;
  }
  TryByPath(channel, xml, layers);
  if (layers.size() > 1) {
    VL_LOG_INFO(L"Object find successfully.");
    return S_OK;
  }
  VL_LOG_INFO(L"can not find the element,then wo get faild object xml to solve problem");
  return E_OBJECT_NOT_FOUND;
}

HRESULT CChromeFindCommon::FindFrame(IBridgeChannel* channel, CObjectData* frame, std::wstring& layers, DWORD start,
                                     DWORD timeoutMs) {
  VL_LOG_ENTER();
  while (FAILED(CChromeFrameFinder::FindObject(channel, frame, layers)) && !Expired(start, timeoutMs))
    PauseBeforeRetry(start);
  return layers.empty() ? E_OBJECT_NOT_FOUND : S_OK;
}

HRESULT CChromeFindCommon::FindElementUntil(IBridgeChannel* channel, CObjectData* data, std::wstring& layers,
                                            DWORD start, DWORD timeoutMs) {
  FindElement(channel, data, layers);
  while (layers.empty() && !Expired(start, timeoutMs)) {
    PauseBeforeRetry(start);
    FindElement(channel, data, layers);
  }
  return layers.empty() ? E_OBJECT_NOT_FOUND : S_OK;
}

HRESULT CChromeFindCommon::FindObject(IBridgeChannel* channel, CObjectData* data, std::wstring& layers,
                                      int allowFailedHandling) {
  VL_LOG_ENTER();
  CObjectData* parent = data ? data->GetParent() : nullptr;
  if (!parent) {
    VL_LOG_ERROR(L"get parent of object failed.");
    return E_FAIL;
  }
  VL_LOG_INFO(L"the parent class name is : " + parent->GetClassName() + L" ");
  const DWORD start = GetTickCount();
  const DWORD timeoutMs = CFindCommon::SearchTimeOutMs();
  // Checks and outputs find without EnvPrepare; the wait is part of the find's time-out.
  WaitForExtension(channel, std::min(kExtensionWaitMs, timeoutMs));
  if (EqualsIgnoringCase(parent->GetClassName(), L"Frame")) {
    // The element's own layers already hold the frame's path: the frame's are not kept.
    std::wstring frameLayers;
    if (FAILED(FindFrame(channel, parent, frameLayers, start, timeoutMs)) &&
        (!allowFailedHandling || ChromeFailedHandling(parent, frameLayers) != S_OK))
      return E_OBJECT_NOT_FOUND;
  }
  if (SUCCEEDED(FindElementUntil(channel, data, layers, start, timeoutMs))) return S_OK;
  if (allowFailedHandling && ChromeFailedHandling(data, layers) == S_OK) return S_OK;
  return E_OBJECT_NOT_FOUND;
}

int CChromeFindCommon::FindForChecker(IBridgeChannel* channel, CObjectData* data, std::wstring& layers) {
  VL_LOG_ENTER();
  FindObject(channel, data, layers, 0);
  return layers.empty() ? 1 : 0;
}

HRESULT CChromeFindCommon::VerifyObject(IBridgeChannel* channel, const std::wstring& xml, const std::wstring&,
                                        std::wstring& layers) {
  VL_LOG_ENTER();
  int identType = -1;
  HRESULT hr = AnalyseXml(xml, &identType, nullptr);
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"AnalyseXml Faild.");
    return hr;
  }
  if (identType != 0) return E_FAIL;
  return SUCCEEDED(CChromeFrameFinder::Find(channel, xml, kXPath, layers)) && !layers.empty() ? S_OK : E_FAIL;
}

namespace {
ChromeNotFoundHandler g_notFoundHandler = nullptr;
}  // namespace

void SetChromeNotFoundHandler(ChromeNotFoundHandler handler) { g_notFoundHandler = handler; }

HRESULT ChromeFailedHandling(CObjectData* data, std::wstring& layers) {
  layers.clear();
  if (g_notFoundHandler) return g_notFoundHandler(data, layers);
  VL_LOG_INFO(L"the object was not found and is not handled.");
  return E_OBJECT_NOT_FOUND;
}
