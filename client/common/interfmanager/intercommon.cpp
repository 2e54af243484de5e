#include "client/common/interfmanager/intercommon.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"

namespace {

// Sends the request and appends the "id" of every element of the reply's body that has one.
BOOL AppendIds(const char* code, const char* idKey, const std::wstring& id, std::vector<std::wstring>& ids) {
  std::wstring text;
  CServerReply reply;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest(code, CJsonObjectText().Add(idKey, id)), text) ||
      !reply.Judge(text))
    return FALSE;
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
