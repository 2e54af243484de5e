// The data objects' questions to the service: module of a node, identification by text and
// the jump targets of check steps.
#include "client/common/log/log.h"
#include "client/web/ferrund/action/servicerequest.h"
#include "client/web/ferrund/data/objectdata.h"

namespace {

CJsonObjectText NodeAndStep(const std::wstring& nodeId, const std::wstring& stepId) {
  return CJsonObjectText().Add("node_id", nodeId).Add("step_id", stepId);
}

BOOL GetJump(const char* code, const char* member, const std::wstring& nodeId, const std::wstring& stepId,
             std::wstring& jump) {
  Json::Value body;
  if (!AskService(code, NodeAndStep(nodeId, stepId), &body)) return FALSE;
  if (body.isObject() && body.isMember(member) && !body[member].isNull()) jump = BodyText(body, member);
  return TRUE;
}

}  // namespace

BOOL CObjectData::GetModuleID(const std::wstring& nodeId, std::wstring& moduleId) {
  Json::Value body;
  if (!AskService("GET_MODULE_ID", CJsonObjectText().Add("id", nodeId), &body)) return FALSE;
  moduleId = BodyText(body, "module_id");
  return TRUE;
}

BOOL CObjectData::GetIdentifInfo(const std::wstring& nodeId, const std::wstring& stepId, IdentifInfo* info) {
  Json::Value body;
  if (!AskService("GET_STEP_IDENTIF_INFO", NodeAndStep(nodeId, stepId), &body)) return FALSE;
  if (!body.isObject()) return TRUE;
  auto text = [&](const char* member, std::wstring* out) {
    if (body.isMember(member) && !body[member].isNull()) *out = BodyText(body, member);
  };
  auto number = [&](const char* member, int* out) {
    if (body.isMember(member) && !body[member].isNull()) *out = JsonValueInt(body[member]);
  };
  text("identif_text", &info->text);
  number("identif_from", &info->source);
  number("identif_smart", &info->smart);
  text("id", &info->id);
  text("key", &info->key);
  text("value", &info->value);
  text("flow_id", &info->flowId);
  return TRUE;
}

BOOL CObjectData::GetCheckSuccessJumpInfo(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& jump) {
  return GetJump("GET_STEP_CHECK_SUCCESS_JUMP", "check_success_jump", nodeId, stepId, jump);
}

BOOL CObjectData::GetCheckFailedJumpInfo(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& jump) {
  return GetJump("GET_STEP_CHECK_FAILED_JUMP", "check_failed_jump", nodeId, stepId, jump);
}
