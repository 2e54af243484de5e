#include "client/web/ferrund/data/flowdata.h"

#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/servicerequest.h"

BOOL FindCaseFlow(const std::wstring& nodeId, const std::wstring& name, CaseFlow* flow, BOOL* found,
                  std::wstring* why) {
  *found = FALSE;
  Json::Value body;
  if (!AskService("GET_CASE_FLOWS_BY_NODE_ID", CJsonObjectText().Add("node_id", nodeId), &body, why)) return FALSE;
  if (!body.isArray()) return TRUE;
  for (const Json::Value& entry : body) {
    if (!entry.isObject() || !EqualsIgnoringCase(BodyText(entry, "name"), name)) continue;
    flow->id = JsonValueInt(entry["id"]);
    flow->name = BodyText(entry, "name");
    *found = flow->id != 0;
    return TRUE;
  }
  return TRUE;
}

BOOL ReadFlowValue(int flowId, const std::wstring& key, std::wstring* value, std::wstring* why) {
  value->clear();
  Json::Value body;
  if (!AskService("GET_FLOW_DATA", CJsonObjectText().AddNumberText("flow_id", flowId), &body, why)) return FALSE;
  if (!body.isArray()) return TRUE;
  for (const Json::Value& row : body) {
    if (row.isObject() && EqualsIgnoringCase(BodyText(row, "key"), key)) {
      *value = BodyText(row, "value");
      break;
    }
  }
  return TRUE;
}

BOOL WriteFlowValue(int flowId, const std::wstring& key, const std::wstring& value, std::wstring* why) {
  return AskService("UPDATE_DATATABLE_COLUMN_VALUE",
                    CJsonObjectText().AddNumberText("flow_id", flowId).Add("name", key).Add("value", value), nullptr,
                    why);
}
