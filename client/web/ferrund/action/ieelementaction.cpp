// The Internet Explorer element actions: the value resolved first, the element found,
// then the action core acts and reports the step.
#include "client/web/ferrund/action/ieelementaction.h"

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/valueinput.h"
#include "client/web/ferrund/find/findcommon.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"

namespace {

const wchar_t kSource[] = L"IEElementAction";

HRESULT FindAndAct(CObjectData* data, IEActionCode code, const VARIANT& value, bool prepare) {
  if (prepare) CFindCommon::EnvPrepare();
  CComPtr<IDispatch> element;
  HWND window = nullptr;
  HRESULT hr = CFindCommon::FindObject(data, &element, &window);
  if (!element) return ObjectNotFound(data, hr, kSource);
  CComQIPtr<IHTMLElement> html(element);
  // A found object that is no element: the core reports the step failed.
  if (html && code == IE_ACTION_KEY_INPUT) CActionCommon::ClearValue(html);
  CActionCommon::DoAction(data, window, element, code, value);
  return S_OK;
}

HRESULT Act(CObjectData* data, IEActionCode code, bool prepare) {
  return FindAndAct(data, code, CComVariant(), prepare);
}

}  // namespace

HRESULT CIEElementAction::JsClick(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_CLICK, true);
}
HRESULT CIEElementAction::RightClick(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_RIGHT_CLICK, true);
}
HRESULT CIEElementAction::DoubleClick(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_DOUBLE_CLICK, true);
}
HRESULT CIEElementAction::SimuClick(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_CLICK, true);
}
HRESULT CIEElementAction::SimuRightClick(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_RIGHT_CLICK, true);
}
HRESULT CIEElementAction::SimuDoubleClick(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_DOUBLE_CLICK, true);
}
HRESULT CIEElementAction::MoveMouse(CObjectData* data) {
  VL_LOG_ENTER();
  return Act(data, IE_ACTION_MOVE, false);
}

HRESULT CIEElementAction::Set(CObjectData* data, BOOL checked) {
  VL_LOG_ENTER();
  return FindAndAct(data, IE_ACTION_SET_CHECKED, CComVariant(checked != FALSE), false);
}

HRESULT CIEElementAction::Select(CObjectData* data) {
  VL_LOG_ENTER();
  return FindAndAct(data, IE_ACTION_SET_CHECKED, CComVariant(true), false);
}

HRESULT CIEElementAction::Set(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  VL_LOG_ENTER();
  std::wstring value;
  if (!ResolveInputValue(data, input1, input2, true, &value)) return ValueNotResolved(data);
  return FindAndAct(data, IE_ACTION_SET_VALUE, CComVariant(value.c_str()), false);
}

HRESULT CIEElementAction::KeyInput(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  VL_LOG_ENTER();
  std::wstring value;
  if (!ResolveInputValue(data, input1, input2, true, &value)) return ValueNotResolved(data);
  return FindAndAct(data, IE_ACTION_KEY_INPUT, CComVariant(value.c_str()), false);
}

HRESULT CIEElementAction::Select(CObjectData* data, const std::wstring& input1, const std::wstring& input2) {
  VL_LOG_ENTER();
  std::wstring value;
  if (!ResolveInputValue(data, input1, input2, false, &value)) return ValueNotResolved(data);
  return FindAndAct(data, IE_ACTION_SELECT_TEXT, CComVariant(value.c_str()), false);
}

HRESULT CIEElementAction::HandleDialog(CObjectData*) { return S_OK; }
