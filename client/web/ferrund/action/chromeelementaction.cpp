// The Chrome element actions: find through the extension, prepare the tab (zoom 1,
// maximised, element focused), act by command or real input, report with the tab's picture.
#include "client/web/ferrund/action/chromeelementaction.h"

#include "client/common/comerror/comerror.h"
#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/chromewindow.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/keyboard.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/ferrund/action/steppicture.h"
#include "client/web/ferrund/action/typeandreadback.h"
#include "client/web/ferrund/action/valueinput.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/analysexml.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"

namespace {

const wchar_t kSource[] = L"ChromeElementAction";
// After a pointer move over a viewport whose origin was only estimated, the page's origin
// is asked again every kPointerPollMs until the page saw the move, for kPointerSettleMs at most.
const DWORD kPointerSettleMs = 100;
const DWORD kPointerPollMs = 10;
// A real click waits this long after the tab was pictured.
const DWORD kClickPauseMs = 1000;

// The element's rectangle in device pixels of the viewport.
RECT DeviceRect(const RECT& css, const ChromeViewportInfo& viewport) {
  const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
  RECT device;
  device.left = static_cast<LONG>(css.left * ratio);
  device.top = static_cast<LONG>(css.top * ratio);
  device.right = static_cast<LONG>(css.right * ratio);
  device.bottom = static_cast<LONG>(css.bottom * ratio);
  return device;
}

// Puts the pointer on the element's centre. When the viewport's origin was only estimated,
// the move itself lets the page see where it lies: ask again until the page saw it
// (kPointerSettleMs at most) and correct.
BOOL MovePointerToCentre(IBridgeChannel* channel, const RECT& css, ChromeViewportInfo* viewport) {
  const double x = css.left + (css.right - css.left) / 2.0;
  const double y = css.top + (css.bottom - css.top) / 2.0;
  POINT point = ViewportToScreen(*viewport, x, y);
  if (!CSendInput::PointerMoveTo(point.x, point.y)) return FALSE;
  if (viewport->fromPointer) return TRUE;
  const DWORD moved = GetTickCount();
  ChromeViewportInfo measured;
  do {
    Sleep(kPointerPollMs);
    if (!CChromeCommon::GetViewportInfo(channel, &measured)) return TRUE;
  } while (!measured.fromPointer && GetTickCount() - moved < kPointerSettleMs);
  if (!measured.fromPointer) return TRUE;
  *viewport = measured;
  POINT corrected = ViewportToScreen(measured, x, y);
  if (corrected.x == point.x && corrected.y == point.y) return TRUE;
  return CSendInput::PointerMoveTo(corrected.x, corrected.y);
}

// The left click marked as the package's own, confirmed by the run hook as the IE core's.
BOOL RealClick() {
  if (!VlInputAvailable()) {
    VL_LOG_ERROR(L"the click cannot be injected: no display.");
    return FALSE;
  }
  CActionCommon::ConfirmedLeftClick(nullptr);
  return TRUE;
}

}  // namespace

HRESULT ChromeObjectNotFound(CObjectData* data, HRESULT findResult) {
  return ObjectNotFound(data, findResult, kSource);
}

HRESULT CChromeElementAction::DoAction(CObjectData* data, const std::wstring& layers, const Act& act) {
  VL_LOG_ENTER();
  const std::wstring stepId = data ? data->GetStepID() : std::wstring();
  CChromeCommon::RestoreZoom(m_channel);
  CChromeCommon::MaxWindow(m_channel);
  CChromeCommon::Focus(m_channel, layers);
  RECT css{};
  const BOOL haveRect = CChromeCommon::GetElementRect(m_channel, layers, &css);
  VL_LOG_INFO(L"object rect : (" + std::to_wstring(css.left) + L"," + std::to_wstring(css.top) + L"," +
              std::to_wstring(css.right - css.left) + L"," + std::to_wstring(css.bottom - css.top) + L")");
  ChromeViewportInfo viewport;
  const BOOL haveViewport = CChromeCommon::GetViewportInfo(m_channel, &viewport);
  HWND render = FindChromeRenderWindow(haveViewport ? &viewport : nullptr);
  bool ok = true;
  if (act.atPointer) {
    if (!render || !haveRect || !haveViewport) {
      CResultCommon::SetStepResult(stepId, EStepStatus::Failed);
      return E_FAIL;
    }
    ok = MovePointerToCentre(m_channel, css, &viewport) != FALSE;
  } else if (render && haveRect && haveViewport) {
    MovePointerToCentre(m_channel, css, &viewport);
  }
  const RECT frame = haveRect ? DeviceRect(css, viewport) : RECT{};
  StepPicture picture;
  if (act.click) {
    // The pause before a real click runs from the moment the tab was pictured: the picture
    // is framed and saved within it.
    DWORD pictured = GetTickCount();
    picture = TakeChromePicture(m_channel, frame, &pictured);
    if (picture) picture = SavedPicture(picture());
    const DWORD spent = GetTickCount() - pictured;
    if (spent < kClickPauseMs) Sleep(kClickPauseMs - spent);
  }
  if (ok) ok = act.run(render, layers) != FALSE;
  if (!act.click) picture = TakeChromePicture(m_channel, frame);
  CResultCommon::SetStepResult(stepId, ok ? EStepStatus::Done : EStepStatus::Failed, std::move(picture));
  return CResultCommon::ActionOutcome(ok, L"ChromeElementAction");
}

HRESULT CChromeElementAction::FindAndAct(CObjectData* data, const Act& act) {
  CChromeFindCommon::EnvPrepare(m_channel);
  std::wstring layers;
  HRESULT hr = CChromeFindCommon::FindObject(m_channel, data, layers, 1);
  if (layers.empty()) return ChromeObjectNotFound(data, hr);
  return DoAction(data, layers, act);
}

CChromeElementAction::Act CChromeElementAction::CommandClick(BOOL (*command)(IBridgeChannel*,
                                                                             const std::wstring&)) const {
  IBridgeChannel* channel = m_channel;
  return Act{false, true, [channel, command](HWND, const std::wstring& layers) { return command(channel, layers); }};
}

HRESULT CChromeElementAction::JsClick(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, CommandClick(&CChromeCommon::Click));
}

HRESULT CChromeElementAction::RightClick(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, CommandClick(&CChromeCommon::RightClick));
}

HRESULT CChromeElementAction::DoubleClick(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, CommandClick(&CChromeCommon::DoubleClick));
}

HRESULT CChromeElementAction::SimuClick(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, Act{true, true, [](HWND, const std::wstring&) { return RealClick(); }});
}

HRESULT CChromeElementAction::SimuRightClick(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, CommandClick(&CChromeCommon::RightClick));
}

HRESULT CChromeElementAction::SimuDoubleClick(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, CommandClick(&CChromeCommon::DoubleClick));
}

HRESULT CChromeElementAction::MoveMouse(CObjectData* data) {
  VL_LOG_ENTER();
  // Putting the pointer on the element is the whole action.
  return FindAndAct(data, Act{true, false, [](HWND, const std::wstring&) { return TRUE; }});
}

HRESULT CChromeElementAction::Select(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, CommandClick(&CChromeCommon::Click));
}

HRESULT CChromeElementAction::Set(CObjectData* data, BOOL checked) {
  return FindAndAct(data, Act{false, false, [&](HWND, const std::wstring& layers) {
                                return CChromeCommon::SetChecked(m_channel, layers, checked);
                              }});
}

HRESULT CChromeElementAction::Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  VL_LOG_ENTER();
  std::wstring value;
  if (!ResolveInputValue(data, input1, input2, true, &value)) return ValueNotResolved(data);
  return FindAndAct(data, Act{false, false, [&](HWND, const std::wstring& layers) {
                                return CChromeCommon::SetText(m_channel, layers, value);
                              }});
}

HRESULT CChromeElementAction::KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  VL_LOG_ENTER();
  std::wstring value;
  if (!ResolveInputValue(data, input1, input2, true, &value)) return ValueNotResolved(data);
  return FindAndAct(data, Act{true, false, [&](HWND render, const std::wstring& layers) {
                                TurnOffCapsLock();
                                return TypeAndReadBack(m_channel, layers, value, [&](int attempt) {
                                  return CSendInput::SendText(render, value, attempt);
                                });
                              }});
}

HRESULT CChromeElementAction::Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  std::wstring value;
  if (!ResolveInputValue(data, input1, input2, false, &value)) return ValueNotResolved(data);
  return FindAndAct(data, Act{false, false, [&](HWND, const std::wstring& layers) {
                                return CChromeCommon::Select(m_channel, layers, value);
                              }});
}

HRESULT CChromeElementAction::HandleDialog(CObjectData* data) {
  VL_LOG_ENTER();
  CChromeFindCommon::EnvPrepare(m_channel);
  const std::wstring stepId = data ? data->GetStepID() : std::wstring();
  std::wstring xml;
  CHashMap items;
  if (!data || !data->GetXml(xml) || FAILED(AnalyseXml(xml, nullptr, &items))) {
    VL_LOG_ERROR(L"Analyse xml to hashmap failed.");
    return E_FAIL;
  }
  const std::wstring promptText = items.GetValue(L"promptText");
  const std::wstring accept = items.GetValue(L"accept");
  // The picture shows the dialog; without one the dialog is still answered.
  StepPicture picture = TakeChromePicture(m_channel, RECT{});
  bool ok = false;
  if (accept != L"true" && accept != L"false")
    VL_LOG_ERROR(L"the dialog's \"accept\" item is neither \"true\" nor \"false\".");
  else
    ok = CChromeCommon::HandleJavaScriptDialog(m_channel, promptText, accept) != FALSE;
  CResultCommon::SetStepResult(stepId, ok ? EStepStatus::Done : EStepStatus::Failed, std::move(picture));
  return CResultCommon::ActionOutcome(ok, L"ChromeElementAction");
}
