// The element actions until the finding and acting roads are built in: every operation
// fails with E_NOTIMPL and says so in its error information.
#include "client/web/ferrund/action/elementaction.h"

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"

namespace {

HRESULT NotBuilt(const wchar_t* operation) {
  std::wstring why = std::wstring(L"CElementAction::") + operation + L" is not available in this build.";
  VL_LOG_ERROR(why);
  return SetComError(E_NOTIMPL, L"ElementAction", why);
}

}  // namespace

HRESULT CElementAction::Click(CObjectData*, LONG, LONG) { return NotBuilt(L"Click"); }
HRESULT CElementAction::RightClick(CObjectData*, LONG, LONG) { return NotBuilt(L"RightClick"); }
HRESULT CElementAction::DoubleClick(CObjectData*, LONG, LONG) { return NotBuilt(L"DoubleClick"); }
HRESULT CElementAction::SimuClick(CObjectData*, LONG, LONG) { return NotBuilt(L"SimuClick"); }
HRESULT CElementAction::SimuRightClick(CObjectData*, LONG, LONG) { return NotBuilt(L"SimuRightClick"); }
HRESULT CElementAction::SimuDoubleClick(CObjectData*, LONG, LONG) { return NotBuilt(L"SimuDoubleClick"); }
HRESULT CElementAction::MoveMouse(CObjectData*, LONG, LONG) { return NotBuilt(L"MoveMouse"); }
HRESULT CElementAction::CheckExist(CObjectData*, LONG, LONG*) { return NotBuilt(L"CheckExist"); }
HRESULT CElementAction::Output(CObjectData*, const std::wstring&, LONG, LONG) { return NotBuilt(L"Output"); }
HRESULT CElementAction::CheckProperty(CObjectData*, const std::wstring&, LONG, const std::wstring&, LONG, LONG) {
  return NotBuilt(L"CheckProperty");
}
HRESULT CElementAction::Set(CObjectData*, LONG) { return NotBuilt(L"Set"); }
HRESULT CElementAction::Set(CObjectData*, const std::wstring&, const std::wstring&) { return NotBuilt(L"Set"); }
HRESULT CElementAction::KeyInput(CObjectData*, const std::wstring&, const std::wstring&) {
  return NotBuilt(L"KeyInput");
}
HRESULT CElementAction::Select(CObjectData*, const std::wstring&, const std::wstring&) { return NotBuilt(L"Select"); }
HRESULT CElementAction::Select(CObjectData*) { return NotBuilt(L"Select"); }
HRESULT CElementAction::HandleDialog(CObjectData*) { return NotBuilt(L"HandleDialog"); }
