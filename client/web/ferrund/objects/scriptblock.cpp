#include "client/web/ferrund/objects/scriptblock.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/objects/testobject.h"

// The step of that name in the node's module: started without a picture, passed with one
// of the desktop. A step the module does not hold is not reported (there is no row for it).
void CScriptBlock::Report(BSTR name, EStepStatus status) {
  std::wstring moduleId, stepId;
  CObjectData::GetModuleID(FerrundApp().GetNodeID(), moduleId);
  CActionCommon::GetStepIDByName(moduleId, ArgText(name), stepId);
  VL_LOG_INFO(moduleId + L"-" + stepId + L"-" + ArgText(name));
  if (stepId.empty()) {
    VL_LOG_WARN(L"the script step " + ArgText(name) + L" is not a step of module " + moduleId + L"; not reported.");
    return;
  }
  CResultCommon::SetObjectResult(stepId, status);
}

HRESULT CScriptBlock::BeginRun(BSTR name) {
  VL_LOG_ENTER();
  Report(name, EStepStatus::Started);
  return S_OK;
}

HRESULT CScriptBlock::EndRun(BSTR name) {
  VL_LOG_ENTER();
  Report(name, EStepStatus::Done);
  return S_OK;
}
