#include "client/common/interfmanager/intercommon.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"

namespace {

// Sends the request; TRUE with the reply's body when the service answered it.
BOOL Ask(const char* code, const char* idKey, const std::wstring& id, CServerReply* reply) {
  std::wstring text;
  return CInterfManager::GetInstance()->PostData(MakeServerRequest(code, CJsonObjectText().Add(idKey, id)), text) &&
         reply->Judge(text);
}

// Sends the request and appends the "id" of every element of the reply's body that has one.
BOOL AppendIds(const char* code, const char* idKey, const std::wstring& id, std::vector<std::wstring>& ids) {
  CServerReply reply;
  if (!Ask(code, idKey, id, &reply)) return FALSE;
  const Json::Value& body = reply.GetBody();
  if (!body.isArray()) return TRUE;
  for (const Json::Value& element : body) {
    if (element.isObject() && !element["id"].isNull()) ids.push_back(JsonValueText(element["id"]));
  }
  return TRUE;
}

}  // namespace

BOOL GetCaseFlowIds(const std::wstring& caseId, std::vector<std::wstring>& flowIds) {
  return AppendIds("GET_CASE_FLOWS", "case_id", caseId, flowIds);
}

BOOL GetFlowNodeIds(const std::wstring& flowId, std::vector<std::wstring>& nodeIds) {
  return AppendIds("GET_FLOW_NODES", "flow_id", flowId, nodeIds);
}

BOOL GetCaseProjectId(const std::wstring& caseId, std::wstring* projectId) {
  CServerReply reply;
  if (!Ask("GET_PROJECT_BY_CASE_ID", "case_id", caseId, &reply)) return FALSE;
  const Json::Value& body = reply.GetBody();
  if (!body.isObject() || body["project_id"].isNull()) return FALSE;
  *projectId = JsonValueText(body["project_id"]);
  return TRUE;
}
