#include "client/ide/vantrel/run/modulerun.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"

namespace {

// Posts the request; TRUE only for a readable reply with code 0 (a refusal's message is logged).
BOOL Post(const char* code, const CJsonObjectText& body, CServerReply* reply) {
  std::wstring text;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text)) {
    VL_LOG_ERROR(std::string(code) + ": the service did not answer");
    return FALSE;
  }
  if (!reply->Parse(text)) {
    VL_LOG_ERROR(std::string(code) + ": the reply cannot be read");
    return FALSE;
  }
  return reply->Judge(text);
}

// The id of the new record, empty on any failure.
std::wstring AddRecord(const char* code, const CJsonObjectText& body) {
  CServerReply reply;
  if (!Post(code, body, &reply)) return std::wstring();
  const Json::Value& id = reply.GetBody()["id"];
  return id.isNull() ? std::wstring() : JsonValueText(id);
}

BOOL Request(const char* code, const CJsonObjectText& body) {
  CServerReply reply;
  return Post(code, body, &reply);
}

}  // namespace

BOOL PrepareModuleRun(const std::wstring& projectId, const std::wstring& moduleId, SModuleRunIds* ids) {
  VL_LOG_ENTER();
  *ids = SModuleRunIds();
  SModuleRunIds made;
  made.caseId = AddRecord("ADD_CASE", CJsonObjectText()
                                          .Add("project_id", projectId)
                                          .Add("parent_id", "0")
                                          .AddNumberText("type", 1)
                                          .Add("name", "temp_case")
                                          .Add("position", "0.000000"));
  if (made.caseId.empty()) {
    VL_LOG_ERROR("add new case failed.");
    return FALSE;
  }
  made.flowId =
      AddRecord("ADD_CASE_FLOW",
                CJsonObjectText().Add("case_id", made.caseId).Add("name", "temp_flow").AddNumberText("position", 0));
  if (made.flowId.empty()) {
    VL_LOG_ERROR("add new flow failed.");
    CleanupModuleRun(made);
    return FALSE;
  }
  made.nodeId = AddRecord("ADD_FLOW_MODULE", CJsonObjectText()
                                                 .Add("flow_id", made.flowId)
                                                 .Add("module_id", moduleId)
                                                 .AddNumberText("pos_x", 0)
                                                 .AddNumberText("pos_y", 0)
                                                 .AddNumberText("color", 0));
  if (made.nodeId.empty()) {
    VL_LOG_ERROR(L"add the node of module " + moduleId + L" failed.");
    CleanupModuleRun(made);
    return FALSE;
  }
  if (!Request("ADD_NODE_PARAMS", CJsonObjectText().Add("node_id", made.nodeId).Add("module_id", moduleId))) {
    VL_LOG_ERROR("add node params failed.");
    CleanupModuleRun(made);
    return FALSE;
  }
  *ids = made;
  return TRUE;
}

BOOL CleanupModuleRun(const SModuleRunIds& ids) {
  VL_LOG_ENTER();
  BOOL all = TRUE;
  auto remove = [&](const std::wstring& id, const char* code, const char* key, const char* failure) {
    if (id.empty()) return;
    if (!Request(code, CJsonObjectText().Add(key, id))) {
      VL_LOG_ERROR(failure);
      all = FALSE;
    }
  };
  remove(ids.nodeId, "DELETE_NODE_PARAMS", "node_id", "delete node params failed.");
  remove(ids.nodeId, "DELETE_NODE", "node_id", "delete node failed.");
  remove(ids.flowId, "DELETE_FLOW", "flow_id", "delete flow failed.");
  remove(ids.caseId, "DELETE_CASE", "id", "delete case failed.");
  return all;
}
