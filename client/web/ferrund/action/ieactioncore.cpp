// The Internet Explorer action core: the element's browser forward, the element focused,
// its recorded event handlers waited for, the pointer on its centre, then the action; the
// step is reported with the content window's picture, the element framed.
#include <unistd.h>

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/selenium/element.h"
#include "client/web/webcommon/selenium/hookwindow.h"
#include "client/web/webcommon/varnokmanager.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/input/input.h"
#include "platform/input/vkcodes.h"
#include "platform/user/winuser.h"

namespace {

const ULONG_PTR kOwnClickMark = 911;

bool IsClick(int code) {
  return code == IE_ACTION_CLICK || code == IE_ACTION_RIGHT_CLICK || code == IE_ACTION_DOUBLE_CLICK ||
         code == IE_ACTION_SCRIPT_CLICK;
}

bool NeedsPointer(int code) {
  return code == IE_ACTION_CLICK || code == IE_ACTION_RIGHT_CLICK || code == IE_ACTION_DOUBLE_CLICK ||
         code == IE_ACTION_MOVE;
}

std::wstring Text(const VARIANT& value) {
  CComVariant text;
  if (FAILED(text.ChangeType(VT_BSTR, &value)) || !text.bstrVal) return std::wstring();
  return text.bstrVal;
}

int Number(const VARIANT& value) {
  CComVariant number;
  return SUCCEEDED(number.ChangeType(VT_I4, &value)) ? number.lVal : 0;
}

// The content window's picture with the element framed; empty when it cannot be had.
std::wstring Picture(HWND window, const RECT& rect) {
  std::wstring name, path;
  if (!CWebCapture::ReserveCaptureFile(L"Bg", &name, &path)) return std::wstring();
  if (CWebCapture().CaptureWindowWithFrame(window, path, rect)) return path;
  unlink(WideToUtf8(path).c_str());
  return std::wstring();
}

// The step's status with its picture, which the report deletes once sent.
void Report(CObjectData* data, EStepStatus status, const std::wstring& picture) {
  CResultCommon::SetStepResult(data ? data->GetStepID() : std::wstring(), status, picture);
}

// A failure before anything was done: reported, and returned.
HRESULT StopEarly(CObjectData* data, HRESULT hr, const std::wstring& why) {
  VL_LOG_ERROR(why);
  Report(data, EStepStatus::Failed, std::wstring());
  return hr;
}

}  // namespace

BOOL CActionCommon::GetEleClientRect(IHTMLElement* element, RECT* rect) {
  CComQIPtr<IHTMLElement2> element2(element);
  CComPtr<IHTMLRect> own;
  if (!element2 || FAILED(element2->getBoundingClientRect(&own)) || !own) return FALSE;
  own->get_left(&rect->left);
  own->get_top(&rect->top);
  own->get_right(&rect->right);
  own->get_bottom(&rect->bottom);
  CWebCommon web;
  WindowChain chain;
  web.GetEleParentWin2s(element, &chain);
  if (chain.empty()) return TRUE;
  CComPtr<IHTMLDocument2> top;
  FrameList frames;
  if (FAILED(web.GetTopDocument(element, &top)) || !top || FAILED(web.GetFramesInPage(top, &frames))) return FALSE;
  for (auto& window : chain) {
    CComPtr<IHTMLFrameBase2> frame;
    web.GetFrameFromWin2(window, frames, &frame);
    CComQIPtr<IHTMLElement> frameElement(frame);
    LONG x = 0, y = 0, insetX = 0, insetY = 0;
    // A frame that cannot be placed leaves no true point to act at.
    if (!frameElement || web.GetEleOffSetInSingleWebClient(frameElement, &x, &y) == 0) {
      VL_LOG_ERROR(L"a frame of the element cannot be placed in its page.");
      return FALSE;
    }
    web.GetElementMarginBorderPadding(frameElement, &insetX, &insetY);
    rect->left += x + insetX;
    rect->right += x + insetX;
    rect->top += y + insetY;
    rect->bottom += y + insetY;
  }
  return TRUE;
}

HRESULT CActionCommon::WaitEvents(CObjectData* data, IUnknown* element) {
  VL_LOG_ENTER();
  std::wstring xml;
  if (!data || !data->GetXml(xml)) {
    VL_LOG_ERROR(L"GetXml Failed.");
    return E_FAIL;
  }
  CHashMap items;
  HRESULT hr = CFindCommon::AnalyseXml(xml, &items);
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"AnalyseXml Failed.");
    return hr;
  }
  const int recorded = LeadingNumber(items.GetValue(L"event"));
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  CComQIPtr<IDispatch> dispatch(element);
  if (recorded <= 0 || !proxy || !dispatch) return S_OK;
  const DWORD start = GetTickCount();
  for (;;) {
    CComBSTR bound;
    hr = proxy->GetElementAttr(dispatch, CComBSTR(L"event"), &bound);
    if (FAILED(hr)) {
      VL_LOG_ERROR(L"GetElementAttr event Failed. hr = " + Utf8ToWide(HexText(static_cast<unsigned long>(hr))));
    } else if (!bound) {
      VL_LOG_ERROR(L"get element bind event null.");
    } else {
      VL_LOG_INFO(L"the element binded events num:" + std::to_wstring(recorded) +
                  L" when recording and binged events num :" + std::wstring(bound) + L" when running");
      if (LeadingNumber(std::wstring(bound)) >= recorded) {
        VL_LOG_INFO(L"succed to get element bind events.");
        return S_OK;
      }
    }
    if (GetTickCount() - start > 30000) {
      VL_LOG_INFO(L"get element bind events timeout.");
      return S_OK;
    }
    Sleep(1000);
  }
}

int CActionCommon::ConfirmedLeftClick(IHTMLElement*) {
  VL_LOG_ENTER();
  CHookWindow* hook = CHookWindow::GetInstance();
  hook->ResetClickCount();
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, kOwnClickMark);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, kOwnClickMark);
  if (hook->WaitForClick(2000))
    VL_LOG_INFO(L"lclick occur.");
  else
    VL_LOG_WARN(L"the click was not confirmed by the run hook.");
  return 0;
}

int CActionCommon::SysSetChkWebEle(IHTMLElement* element, bool checked) {
  VL_LOG_ENTER();
  CComVariant current;
  if (!element || FAILED(InvokeByName(element, L"checked", DISPATCH_PROPERTYGET, nullptr, 0, &current)) ||
      current.vt != VT_BOOL)
    return 1;
  if ((current.boolVal == VARIANT_TRUE) != checked) ScriptClick(element);
  return 0;
}

HRESULT CActionCommon::PlayWebEle(IHTMLElement* element, int code, const VARIANT& value) {
  VL_LOG_ENTER();
  bool done = true;
  switch (code) {
    case IE_ACTION_CLICK: ConfirmedLeftClick(element); break;
    case IE_ACTION_RIGHT_CLICK:
      mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, kOwnClickMark);
      mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, kOwnClickMark);
      break;
    case IE_ACTION_DOUBLE_CLICK: done = SimulateDoubleClick() != FALSE; break;
    case IE_ACTION_MOVE: break;
    case IE_ACTION_SCRIPT_CLICK: done = ScriptClick(element) || DomClick(element) == 0; break;
    case IE_ACTION_SET_VALUE: done = SetElementValue(element, Text(value)) == 0; break;
    case IE_ACTION_KEY_INPUT: done = SysSimuKeyInput(element, Text(value)) != FALSE; break;
    case IE_ACTION_SELECT_FIRST: done = SelectByIndex(element, 0) == 0; break;
    case IE_ACTION_SELECT_INDEX: done = SelectByIndex(element, Number(value)) == 0; break;
    case IE_ACTION_SELECT_TEXT: done = SelectByText(element, Text(value)) == 0; break;
    case IE_ACTION_DESELECT_INDEX:
    case IE_ACTION_ADD_INDEX:
      done = ChangeSelection(element, Number(value), L"", true, code == IE_ACTION_ADD_INDEX) == 0;
      break;
    case IE_ACTION_DESELECT_TEXT:
    case IE_ACTION_ADD_TEXT:
      done = ChangeSelection(element, 0, Text(value), false, code == IE_ACTION_ADD_TEXT) == 0;
      break;
    case IE_ACTION_SET_CHECKED:
      done = SysSetChkWebEle(element, value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE) == 0;
      Sleep(500);
      break;
    case IE_ACTION_FIRE_EVENT: done = FireNamedEvent(element, Text(value)) == 0; break;
    case IE_ACTION_SUBMIT:
      // An element without a form still gets its Enter.
      FireNamedEvent(element, L"onsubmit");
      done = PressVirtualKey(VK_RETURN) == 0;
      break;
    default: VL_LOG_ERROR(L"unknown action code " + std::to_wstring(code)); return VlHr(0x80009012u);
  }
  return done ? S_OK : E_FAIL;
}

HRESULT CActionCommon::DoAction(CObjectData* data, HWND window, IUnknown* element, int code, const VARIANT& value) {
  VL_LOG_ENTER();
  wchar_t title[257] = {};
  GetWindowText(window, title, 256);
  VL_LOG_DEBUG(L"current window text:(" + Utf8ToWide(HexText(static_cast<unsigned long>(HandleToLong(window)))) + L"," +
               title + L")");
  if (!element) return StopEarly(data, E_FAIL, L"get IDispatch Failed.");
  CComQIPtr<IHTMLElement> html(element);
  if (!html) return StopEarly(data, E_FAIL, L"get IHTMLElement Failed.");
  CComPtr<IWebBrowser2> browser;
  HRESULT hr = GetEleIBrowser(html, &browser);
  if (FAILED(hr)) return StopEarly(data, hr, L"GetEleIBrowser Failed. hr = " + Utf8ToWide(HexText(ULONG(hr))));
  if (FAILED(hr = ActiveWebBrowser(browser, window)))
    return StopEarly(data, hr, L"ActiveWebBrowser Failed. hr = " + Utf8ToWide(HexText(ULONG(hr))));
  CComPtr<IHTMLDocument2> document;
  if (Element::GetContainingDocument(false, html, &document) != 0)
    return StopEarly(data, E_FAIL, L"get IHTMLDocument2 Failed.");
  CIEBrowserCommon().WaitDocReady(document);
  if (!ScriptFocus(html))
    return StopEarly(data, CResultCommon::ActionOutcome(false, L"IEElementAction"), L"ScriptFocus Failed.");
  if (FAILED(hr = WaitEvents(data, html))) return StopEarly(data, hr, L"WaitEvents Failed.");
  RECT rect{};
  if (!GetEleClientRect(html, &rect)) return StopEarly(data, E_FAIL, L"GetEleScreenPos Failed.");
  POINT point{rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2};
  VL_LOG_INFO(L"pointClient(" + std::to_wstring(point.x) + L"," + std::to_wstring(point.y) + L")");
  double scaleX = 0, scaleY = 0;
  CWebCommon().GetDesktopZoomScale(&scaleX, &scaleY);
  if (scaleX > 0 && scaleY > 0) {
    point.x = static_cast<LONG>(point.x / scaleX);
    point.y = static_cast<LONG>(point.y / scaleY);
  }
  ClientToScreen(window, &point);
  const BOOL moved = CSendInput::PointerMoveTo(point.x, point.y);
  Sleep(100);
  if (!moved && NeedsPointer(code)) return StopEarly(data, E_FAIL, L"the pointer cannot be moved onto the element.");
  std::wstring picture;
  if (IsClick(code)) {
    // The click's picture shows the page as the click found it.
    picture = Picture(window, rect);
    Sleep(1000);
  }
  hr = PlayWebEle(html, code, value);
  if (!IsClick(code)) picture = Picture(window, rect);
  Report(data, SUCCEEDED(hr) ? EStepStatus::Done : EStepStatus::Failed, picture);
  return CResultCommon::ActionOutcome(SUCCEEDED(hr), L"IEElementAction");
}
