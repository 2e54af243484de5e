#include "client/ide/vantrel/caseview/flowrequests.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <map>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

SFlowReplyText Exchange(const char* code, const CJsonObjectText& body) {
  SFlowReplyText reply;
  reply.answered = CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), reply.text);
  return reply;
}

SFlowReply ReadReply(const SFlowReplyText& answer) {
  SFlowReply reply;
  if (!answer.answered) {
    reply.message = L"The service did not answer.";
    return reply;
  }
  CServerReply parsed;
  int result = 0;
  if (!parsed.Parse(answer.text) || !parsed.ReadCode(&result)) {
    reply.message = L"The service's reply cannot be read.";
    return reply;
  }
  reply.ok = result == 0;
  reply.message = parsed.GetMessage();
  if (!reply.ok && reply.message.empty()) reply.message = L"The service refused the request.";
  reply.body = parsed.TakeBody();
  return reply;
}

SFlowReply Post(const char* code, const CJsonObjectText& body) { return ReadReply(Exchange(code, body)); }

// The member as text; empty when missing or null.
std::wstring Text(const Json::Value& object, const char* key) {
  return object.isObject() ? JsonValueText(object[key]) : std::wstring();
}

// The new record's id, or a failure when the reply has none.
SFlowReply WithId(SFlowReply reply, std::wstring* id) {
  id->clear();
  if (!reply.ok) return reply;
  *id = Text(reply.body, "id");
  if (id->empty()) {
    reply.ok = false;
    reply.message = L"The service's reply has no id.";
  }
  return reply;
}

// A position text as a number; 0 when it is none.
double NumberOf(const std::wstring& text) {
  wchar_t* end = nullptr;
  const double value = std::wcstod(text.c_str(), &end);
  return end == text.c_str() || !std::isfinite(value) ? 0 : value;
}

std::string PositionText(float position) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", position);
  return text;
}

// The nodes of a GET_FLOW_NODES reply.
SFlowReply ReadFlowNodes(SFlowReply reply, std::vector<FlowNodeInfo>* nodes) {
  nodes->clear();
  if (!reply.ok || !reply.body.isArray()) return reply;
  for (const Json::Value& item : reply.body) {
    if (!item.isObject()) continue;
    FlowNodeInfo node;
    node.id = Text(item, "id");
    node.name = Text(item, "name");
    node.module_id = Text(item, "module_id");
    node.x = item["pos_x"].isNull() ? -1 : JsonValueInt(item["pos_x"]);
    node.y = item["pos_y"].isNull() ? -1 : JsonValueInt(item["pos_y"]);
    const std::wstring color = Text(item, "color");
    if (!color.empty() && color.find_first_not_of(L"-0123456789") == std::wstring::npos)
      node.color = JsonValueInt(item["color"]);
    nodes->push_back(node);
  }
  return reply;
}

// The columns of a GET_FLOW_DATA reply.
SFlowReply ReadFlowData(SFlowReply reply, std::vector<KeyValueItem>* table) {
  table->clear();
  if (!reply.ok || !reply.body.isArray()) return reply;
  for (const Json::Value& item : reply.body) table->push_back({Text(item, "key"), Text(item, "value")});
  return reply;
}

const char kGetFlowData[] = "GET_FLOW_DATA";
const char kGetFlowNodes[] = "GET_FLOW_NODES";

}  // namespace

void ShowFailure(const SFlowReply& reply) { AfxMessageBox(reply.message, MB_OK); }

void LogFailure(const char* code, const SFlowReply& reply) {
  VL_LOG_ERROR(std::string(code) + " failed: " + WideToUtf8(reply.message));
}

SFlowReply GetCaseFlows(const std::wstring& caseId, std::vector<TestFlowInfo>* flows) {
  flows->clear();
  SFlowReply reply = Post("GET_CASE_FLOWS", CJsonObjectText().Add("case_id", caseId));
  if (!reply.ok || !reply.body.isArray()) return reply;
  std::multimap<double, TestFlowInfo> ordered;
  for (const Json::Value& item : reply.body) {
    TestFlowInfo flow;
    flow.id = Text(item, "id");
    flow.name = Text(item, "name");
    flow.project_id = Text(item, "project_id");
    flow.position = static_cast<float>(NumberOf(Text(item, "position")));
    ordered.emplace(flow.position, flow);  // equal keys stay in insertion order
  }
  for (auto& entry : ordered) flows->push_back(entry.second);
  return reply;
}

SFlowReply AddCaseFlow(const std::wstring& caseId, const std::wstring& name, int position, std::wstring* id) {
  return WithId(Post("ADD_CASE_FLOW",
                     CJsonObjectText().Add("case_id", caseId).Add("name", name).AddNumberText("position", position)),
                id);
}

SFlowReply AddFlowDataTable(const std::wstring& flowId, const KeyValueItem& item, int pos) {
  return Post(
      "ADD_FLOW_DATATABLE",
      CJsonObjectText().Add("flow_id", flowId).Add("key", item.key).Add("value", item.value).AddNumberText("pos", pos));
}

SFlowReply DeleteFlow(const std::wstring& flowId) {
  return Post("DELETE_FLOW", CJsonObjectText().Add("flow_id", flowId));
}

SFlowReply UpdateCaseFlowName(const std::wstring& flowId, const std::wstring& name) {
  return Post("UPDATE_CASE_FLOW_NAME", CJsonObjectText().Add("id", flowId).Add("name", name));
}

SFlowReply UpdateCaseFlowPosition(const std::wstring& flowId, float position) {
  return Post("UPDATE_CASE_FLOW_POSITION", CJsonObjectText().Add("id", flowId).Add("position", PositionText(position)));
}

SFlowReply DeleteFlowData(const std::wstring& flowId) {
  return Post("DELETE_FLOW_DATA", CJsonObjectText().Add("flow_id", flowId));
}

SFlowReply DeleteFlowNodes(const std::wstring& flowId) {
  return Post("DELETE_FLOW_NODES", CJsonObjectText().Add("flow_id", flowId));
}

SFlowReply GetFlowNodes(const std::wstring& flowId, std::vector<FlowNodeInfo>* nodes) {
  return ReadFlowNodes(Post(kGetFlowNodes, CJsonObjectText().Add("flow_id", flowId)), nodes);
}

SFlowReply AddFlowModule(const std::wstring& flowId, const std::wstring& moduleId, int x, int y, int color,
                         std::wstring* id) {
  return WithId(Post("ADD_FLOW_MODULE", CJsonObjectText()
                                            .Add("flow_id", flowId)
                                            .Add("module_id", moduleId)
                                            .AddNumberText("pos_x", x)
                                            .AddNumberText("pos_y", y)
                                            .AddNumberText("color", color)),
                id);
}

SFlowReply AddNodeParams(const std::wstring& nodeId, const std::wstring& moduleId) {
  return Post("ADD_NODE_PARAMS", CJsonObjectText().Add("node_id", nodeId).Add("module_id", moduleId));
}

SFlowReply UpdateFlowModule(const std::wstring& nodeId, int x, int y, int color) {
  return Post("UPDATE_FLOW_MODULE", CJsonObjectText()
                                        .Add("node_id", nodeId)
                                        .AddNumberText("pos_x", x)
                                        .AddNumberText("pos_y", y)
                                        .AddNumberText("color", color));
}

SFlowReply DeleteNodeParams(const std::wstring& nodeId) {
  return Post("DELETE_NODE_PARAMS", CJsonObjectText().Add("node_id", nodeId));
}

SFlowReply DeleteNode(const std::wstring& nodeId) {
  return Post("DELETE_NODE", CJsonObjectText().Add("node_id", nodeId));
}

SFlowReply GetNodeParents(const std::wstring& nodeId, std::wstring* flowId, std::wstring* caseId,
                          std::wstring* projectId) {
  SFlowReply reply = Post("GET_NODE_PARENTS", CJsonObjectText().Add("node_id", nodeId));
  *flowId = Text(reply.body, "flow_id");
  *caseId = Text(reply.body, "case_id");
  *projectId = Text(reply.body, "project_id");
  return reply;
}

SFlowReply GetFlowData(const std::wstring& flowId, std::vector<KeyValueItem>* table) {
  return ReadFlowData(Post(kGetFlowData, CJsonObjectText().Add("flow_id", flowId)), table);
}

SFlowReply UpdateColumnName(const std::wstring& flowId, const std::wstring& oldName, const std::wstring& newName) {
  return Post("UPDATE_DATATABLE_COLUMN_NAME",
              CJsonObjectText().Add("flow_id", flowId).Add("old_name", oldName).Add("new_name", newName));
}

SFlowReply UpdateColumnValue(const std::wstring& flowId, const std::wstring& name, const std::wstring& value) {
  return Post("UPDATE_DATATABLE_COLUMN_VALUE",
              CJsonObjectText().Add("flow_id", flowId).Add("name", name).Add("value", value));
}

SFlowReply DeleteColumn(const std::wstring& flowId, const std::wstring& name) {
  return Post("DELETE_DATATABLE_COLUMN", CJsonObjectText().Add("flow_id", flowId).Add("name", name));
}

SFlowContentsText FetchFlowContents(const std::wstring& flowId) {
  SFlowContentsText texts;
  texts.table = Exchange(kGetFlowData, CJsonObjectText().Add("flow_id", flowId));
  texts.nodes = Exchange(kGetFlowNodes, CJsonObjectText().Add("flow_id", flowId));
  return texts;
}

SFlowContents ReadFlowContents(const SFlowContentsText& texts) {
  SFlowContents contents;
  contents.tableReply = ReadFlowData(ReadReply(texts.table), &contents.table);
  contents.tableReply.body = Json::Value();
  contents.nodesReply = ReadFlowNodes(ReadReply(texts.nodes), &contents.nodes);
  contents.nodesReply.body = Json::Value();
  return contents;
}

SFlowContents GetFlowContents(const std::wstring& flowId) { return ReadFlowContents(FetchFlowContents(flowId)); }
