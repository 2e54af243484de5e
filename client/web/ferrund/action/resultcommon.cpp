// The step reporter without pictures: the status goes to the runner's window and to the
// service.
#include "client/web/ferrund/action/resultcommon.h"

#include <cwchar>

#include "client/common/config/runconfig.h"
#include "client/web/ferrund/action/servicerequest.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/data/objectdata.h"
#include "platform/user/winuser.h"

void CResultCommon::SetObjectResult(CObjectData* data, int status) {
  SetStepResult(data ? data->GetStepID() : std::wstring(), status);
}

void CResultCommon::SetStepResult(const std::wstring& stepId, int status) {
  if (HWND wnd = FerrundApp().GetCallBackWnd()) {
    PostMessage(wnd, WM_SET_RUNNING_STATUS, static_cast<WPARAM>(std::wcstol(stepId.c_str(), nullptr, 10)),
                static_cast<LPARAM>(status));
  }
  AskService("UPDATE_NODE_STEP_STATUS",
             CJsonObjectText()
                 .Add("node_id", FerrundApp().GetNodeID())
                 .Add("step_id", stepId)
                 .Add("user_id", CRunConfig::GetInstance()->GetUserId())
                 .AddNumberText("runtime_status", status)
                 .Add("runtime_shot", ""),
             nullptr);
}
