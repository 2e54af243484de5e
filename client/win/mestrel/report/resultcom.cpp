#include "client/win/mestrel/report/resultcom.h"

#include <unistd.h>

#include <cwchar>

#include "client/common/comerror/comerror.h"
#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/text/urlcodec.h"
#include "client/win/mestrel/report/configcheck.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"

namespace {

// One exchange with the service: TRUE with the reply's body for code 0. A missing or
// unreadable reply is logged at ERROR, a refusal's message at INFO.
BOOL Ask(const char* code, const CJsonObjectText& body, Json::Value* replyBody) {
  std::wstring reply;
  CServerReply parsed;
  int replyCode = 0;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), reply) || !parsed.Parse(reply) ||
      !parsed.ReadCode(&replyCode)) {
    VL_LOG_ERROR(L"the service gave no readable reply to " + Utf8ToWide(code) + L".");
    return FALSE;
  }
  if (replyCode != 0) {
    VL_LOG_INFO(parsed.GetMessage());
    return FALSE;
  }
  if (replyBody) *replyBody = parsed.GetBody();
  return TRUE;
}

// A body member that is a string or a number, as text; FALSE when absent or of another type.
BOOL BodyText(const Json::Value& body, const char* member, std::wstring* text) {
  if (!body.isObject()) return FALSE;
  const Json::Value& value = body[member];
  if (!value.isString() && !value.isIntegral()) return FALSE;
  *text = JsonValueText(value);
  return TRUE;
}

}  // namespace

CResultCom* CResultCom::GetInstance() {
  static CResultCom* instance = (CheckPackageConfig(), new CResultCom);
  return instance;
}

void CResultCom::SetNodeID(const std::wstring& nodeId) {
  m_nodeId = nodeId;
  VL_LOG_WARN(L"SetNodeID: " + nodeId);
}

BOOL CResultCom::GetModuleID(const std::wstring& nodeId, std::wstring* moduleId) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_MODULE_ID", CJsonObjectText().Add("id", nodeId), &body)) return FALSE;
  BodyText(body, "module_id", moduleId);
  return TRUE;
}

BOOL CResultCom::GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring* stepId) {
  VL_LOG_ENTER();
  Json::Value body;
  if (!Ask("GET_STEP_ID", CJsonObjectText().Add("module_id", moduleId).Add("object_name", UrlEncodeText(objectName)),
           &body))
    return FALSE;
  BodyText(body, "id", stepId);
  return TRUE;
}

void CResultCom::ReportStepStatus(const std::wstring& stepId, EStepStatus status) {
  if (stepId.empty()) {
    VL_LOG_WARN(L"a step status without step id is not reported.");
    return;
  }
  const long step = std::wcstol(stepId.c_str(), nullptr, 10);
  VL_LOG_WARN(L"WM_SET_RUNNING_STATUS stepid:" + std::to_wstring(step) + L"  status:" +
              std::to_wstring(static_cast<int>(status)));
  if (m_callBackWnd)
    PostMessage(m_callBackWnd, WM_SET_RUNNING_STATUS, static_cast<WPARAM>(step), static_cast<LPARAM>(status));
  Ask("UPDATE_NODE_STEP_STATUS",
      CJsonObjectText()
          .Add("node_id", m_nodeId)
          .Add("step_id", stepId)
          .Add("user_id", CRunConfig::GetInstance()->GetUserId())
          .AddNumberText("runtime_status", static_cast<int>(status))
          .Add("runtime_shot", ""),
      nullptr);
}

HRESULT ReportComError(HRESULT hr) {
  if (SUCCEEDED(hr)) return S_OK;
  return SetComError(hr, L"Error", L"ObjectNotFound");
}

HRESULT ActivateTopWindow(HWND wnd) {
  if (!wnd || !IsWindow(wnd)) return VLE_NO_WINDOW_OBJECT;
  HWND top = GetAncestor(wnd, GA_ROOT);
  if (!top) top = wnd;
  if (GetForegroundWindow() == top) return S_OK;
  if (!SetForegroundWindow(top)) return VLE_WINDOW_API;
  usleep(500 * 1000);
  return S_OK;
}
