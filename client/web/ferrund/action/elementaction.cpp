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
#include "client/web/ferrund/action/ieelementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/find/findcommon.h"

namespace {

#define E_BROWSER_NOT_SUPPORTED VlHr(0x80009012u)

// Runs `chrome` or `ie` by the package's browser; otherwise the refusal of the browser type.
template <typename Chrome, typename IE>
HRESULT Dispatch(const wchar_t* operation, CObjectData* data, Chrome chrome, IE ie) {
  VL_LOG_ENTER_AS(std::wstring(L"CElementAction::") + operation);
  switch (CurrentBrowserType()) {
    case BROWSER_CHROME: {
      std::wstring why;
      if (!ChromeUnavailable(&why)) return chrome();
      CResultCommon::SetObjectResult(data, EStepStatus::Failed);
      return SetComError(E_FAIL, L"ElementAction", why);
    }
    case BROWSER_IE: return ie();
    default: {
      const std::wstring why = L"the browser type of the package is not supported.";
      VL_LOG_ERROR(why);
      CResultCommon::SetObjectResult(data, EStepStatus::Failed);
      return SetComError(E_BROWSER_NOT_SUPPORTED, L"ElementAction", why);
    }
  }
}

}  // namespace

HRESULT ObjectNotFound(CObjectData* data, HRESULT findResult, const wchar_t* source) {
  // The step shows failed in the report under every setting. Going on past it (SkipStep)
  // needs that report; without one, and under the other settings, the error is raised.
  CResultCommon::SetObjectFailed(data);
  if (CurrentEdition().reportSteps && CConfig::GetInstance()->GetErrorHandlingMode() == EErrorHandling::SkipStep)
    return S_OK;
  return SetComError(SUCCEEDED(findResult) ? E_OBJECT_NOT_FOUND : findResult, source, L"ObjectNotFound");
}

HRESULT CElementAction::Click(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"Click", data, [&] { return CChromeElementAction::JsClick(data); },
      [&] { return CIEElementAction::JsClick(data); });
}
HRESULT CElementAction::RightClick(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"RightClick", data, [&] { return CChromeElementAction::RightClick(data); },
      [&] { return CIEElementAction::RightClick(data); });
}
HRESULT CElementAction::DoubleClick(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"DoubleClick", data, [&] { return CChromeElementAction::DoubleClick(data); },
      [&] { return CIEElementAction::DoubleClick(data); });
}
HRESULT CElementAction::SimuClick(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"SimuClick", data, [&] { return CChromeElementAction::SimuClick(data); },
      [&] { return CIEElementAction::SimuClick(data); });
}
HRESULT CElementAction::SimuRightClick(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"SimuRightClick", data, [&] { return CChromeElementAction::SimuRightClick(data); },
      [&] { return CIEElementAction::SimuRightClick(data); });
}
HRESULT CElementAction::SimuDoubleClick(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"SimuDoubleClick", data, [&] { return CChromeElementAction::SimuDoubleClick(data); },
      [&] { return CIEElementAction::SimuDoubleClick(data); });
}
HRESULT CElementAction::MoveMouse(CObjectData* data, LONG, LONG) {
  return Dispatch(
      L"MoveMouse", data, [&] { return CChromeElementAction::MoveMouse(data); },
      [&] { return CIEElementAction::MoveMouse(data); });
}
HRESULT CElementAction::CheckExist(CObjectData* data, LONG timeOut, LONG* result) {
  const LONG kUnanswered = 1;
  LONG found = kUnanswered;
  std::optional<CSearchTimeOut> own;
  if (timeOut >= 0) own.emplace(static_cast<DWORD>(std::min<LONG>(timeOut, CSearchTimeOut::kMaxSeconds)) * 1000);
  HRESULT hr = Dispatch(
      L"CheckExist", data, [&] { return CChromeElementAction::CheckExist(data, &found); },
      [&] { return CIEElementAction::CheckExist(data, &found); });
  if (found == kUnanswered) return hr;
  *result = found;
  // Without a step report the result is the answer: a missing element is no failure.
  return CurrentEdition().reportSteps ? hr : S_OK;
}
HRESULT CElementAction::Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) {
  return Dispatch(
      L"Output", data, [&] { return CChromeElementAction::Output(data, property, outputType, outputTo); },
      [&] { return CIEElementAction::Output(data, property, outputType, outputTo); });
}
HRESULT CElementAction::CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                                      const std::wstring& constant, LONG checkTo, LONG matchType) {
  if (checkType != 0 && !CurrentEdition().serviceRequests) {
    const std::wstring why = L"the expected value of check type " + std::to_wstring(checkType) +
                             L" comes from the service, which this package does not ask.";
    VL_LOG_ERROR(why);
    return SetComError(E_INVALIDARG, L"ElementAction", why);
  }
  return Dispatch(
      L"CheckProperty", data,
      [&] { return CChromeElementAction::CheckProperty(data, property, checkType, constant, checkTo, matchType); },
      [&] { return CIEElementAction::CheckProperty(data, property, checkType, constant, checkTo, matchType); });
}
HRESULT CElementAction::Set(CObjectData* data, LONG checked) {
  return Dispatch(
      L"Set", data, [&] { return CChromeElementAction::Set(data, checked ? TRUE : FALSE); },
      [&] { return CIEElementAction::Set(data, checked ? TRUE : FALSE); });
}
HRESULT CElementAction::Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  return Dispatch(
      L"Set", data, [&] { return CChromeElementAction::Set(data, input1, input2); },
      [&] { return CIEElementAction::Set(data, input1, input2); });
}
HRESULT CElementAction::KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  return Dispatch(
      L"KeyInput", data, [&] { return CChromeElementAction::KeyInput(data, input1, input2); },
      [&] { return CIEElementAction::KeyInput(data, input1, input2); });
}
HRESULT CElementAction::Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  return Dispatch(
      L"Select", data, [&] { return CChromeElementAction::Select(data, input1, input2); },
      [&] { return CIEElementAction::Select(data, input1, input2); });
}
HRESULT CElementAction::Select(CObjectData* data) {
  return Dispatch(
      L"Select", data, [&] { return CChromeElementAction::Select(data); },
      [&] { return CIEElementAction::Select(data); });
}
HRESULT CElementAction::HandleDialog(CObjectData* data) {
  return Dispatch(
      L"HandleDialog", data, [&] { return CChromeElementAction::HandleDialog(data); }, [] { return S_OK; });
}
