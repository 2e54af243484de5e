// The element actions' one door: the package's browser type chooses the implementation.
// Chrome and Internet Explorer are served; any other browser type is refused, reported
// failed, and never passes as done.
#include "client/web/ferrund/action/elementaction.h"

#include <algorithm>
#include <optional>

#include "client/common/comerror/comerror.h"
#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/chromeelementaction.h"
#include "client/web/ferrund/action/elementactions.h"
#include "client/web/ferrund/action/ieelementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/chrome/calvormanager.h"

namespace {

#define E_BROWSER_NOT_SUPPORTED VlHr(0x80009012u)

// The actions of the package's browser, or the refusal of the call (the step reported
// failed) when that browser cannot be driven.
IElementActions* ActionsOrRefusal(CObjectData* data, HRESULT* refusal) {
  const BrowserType type = CurrentBrowserType();
  std::wstring why;
  if (type == BROWSER_CHROME && ChromeUnavailable(&why)) {
    CResultCommon::SetObjectResult(data, EStepStatus::Failed);
    *refusal = SetComError(E_FAIL, L"ElementAction", why);
    return nullptr;
  }
  if (IElementActions* actions = ElementActionsFor(type)) return actions;
  why = L"the browser type of the package is not supported.";
  VL_LOG_ERROR(why);
  CResultCommon::SetObjectResult(data, EStepStatus::Failed);
  *refusal = SetComError(E_BROWSER_NOT_SUPPORTED, L"ElementAction", why);
  return nullptr;
}

// Runs `act` on the package browser's actions; otherwise the refusal.
template <typename Act>
HRESULT Run(const wchar_t* operation, CObjectData* data, Act act) {
  VL_LOG_ENTER_AS(std::wstring(L"CElementAction::") + operation);
  HRESULT refusal = S_OK;
  IElementActions* actions = ActionsOrRefusal(data, &refusal);
  return actions ? act(*actions) : refusal;
}

}  // namespace

IElementActions* ElementActionsFor(BrowserType type) {
  // Each made on its first use: the bridge is loaded only where Chrome is driven.
  switch (type) {
    case BROWSER_CHROME: {
      static CChromeElementAction chrome(CCalvorManager::GetInstance());
      return &chrome;
    }
    case BROWSER_IE: {
      static CIEElementAction ie;
      return &ie;
    }
    default: return nullptr;
  }
}

HRESULT ObjectNotFound(CObjectData* data, HRESULT findResult, const wchar_t* source) {
  // The step shows failed in the report under every setting. Going on past it (SkipStep)
  // needs that report; without one, and under the other settings, the error is raised.
  CResultCommon::SetObjectFailed(data);
  if (CurrentEdition().reportSteps && CConfig::GetInstance()->GetErrorHandlingMode() == EErrorHandling::SkipStep)
    return S_OK;
  return SetComError(SUCCEEDED(findResult) ? E_OBJECT_NOT_FOUND : findResult, source, L"ObjectNotFound");
}

HRESULT CElementAction::Click(CObjectData* data, LONG, LONG) {
  return Run(L"Click", data, [&](IElementActions& actions) { return actions.JsClick(data); });
}
HRESULT CElementAction::RightClick(CObjectData* data, LONG, LONG) {
  return Run(L"RightClick", data, [&](IElementActions& actions) { return actions.RightClick(data); });
}
HRESULT CElementAction::DoubleClick(CObjectData* data, LONG, LONG) {
  return Run(L"DoubleClick", data, [&](IElementActions& actions) { return actions.DoubleClick(data); });
}
HRESULT CElementAction::SimuClick(CObjectData* data, LONG, LONG) {
  return Run(L"SimuClick", data, [&](IElementActions& actions) { return actions.SimuClick(data); });
}
HRESULT CElementAction::SimuRightClick(CObjectData* data, LONG, LONG) {
  return Run(L"SimuRightClick", data, [&](IElementActions& actions) { return actions.SimuRightClick(data); });
}
HRESULT CElementAction::SimuDoubleClick(CObjectData* data, LONG, LONG) {
  return Run(L"SimuDoubleClick", data, [&](IElementActions& actions) { return actions.SimuDoubleClick(data); });
}
HRESULT CElementAction::MoveMouse(CObjectData* data, LONG, LONG) {
  return Run(L"MoveMouse", data, [&](IElementActions& actions) { return actions.MoveMouse(data); });
}
HRESULT CElementAction::CheckExist(CObjectData* data, LONG timeOut, LONG* result) {
  const LONG kUnanswered = 1;
  LONG found = kUnanswered;
  std::optional<CSearchTimeOut> own;
  if (timeOut >= 0) own.emplace(static_cast<DWORD>(std::min<LONG>(timeOut, CSearchTimeOut::kMaxSeconds)) * 1000);
  HRESULT hr = Run(L"CheckExist", data, [&](IElementActions& actions) { return actions.CheckExist(data, &found); });
  if (found == kUnanswered) return hr;
  *result = found;
  // Without a step report the result is the answer: a missing element is no failure.
  return CurrentEdition().reportSteps ? hr : S_OK;
}
HRESULT CElementAction::Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) {
  return Run(L"Output", data,
             [&](IElementActions& actions) { return actions.Output(data, property, outputType, outputTo); });
}
HRESULT CElementAction::CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                                      const std::wstring& constant, LONG checkTo, LONG matchType) {
  if (checkType != 0 && !CurrentEdition().serviceRequests) {
    const std::wstring why = L"the expected value of check type " + std::to_wstring(checkType) +
                             L" comes from the service, which this package does not ask.";
    VL_LOG_ERROR(why);
    return SetComError(E_INVALIDARG, L"ElementAction", why);
  }
  return Run(L"CheckProperty", data, [&](IElementActions& actions) {
    return actions.CheckProperty(data, property, checkType, constant, checkTo, matchType);
  });
}
HRESULT CElementAction::Set(CObjectData* data, LONG checked) {
  return Run(L"Set", data, [&](IElementActions& actions) { return actions.Set(data, checked ? TRUE : FALSE); });
}
HRESULT CElementAction::Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  return Run(L"Set", data, [&](IElementActions& actions) { return actions.Set(data, input1, input2); });
}
HRESULT CElementAction::KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  return Run(L"KeyInput", data, [&](IElementActions& actions) { return actions.KeyInput(data, input1, input2); });
}
HRESULT CElementAction::Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  return Run(L"Select", data, [&](IElementActions& actions) { return actions.Select(data, input1, input2); });
}
HRESULT CElementAction::Select(CObjectData* data) {
  return Run(L"Select", data, [&](IElementActions& actions) { return actions.Select(data); });
}
HRESULT CElementAction::HandleDialog(CObjectData* data) {
  return Run(L"HandleDialog", data, [&](IElementActions& actions) { return actions.HandleDialog(data); });
}
