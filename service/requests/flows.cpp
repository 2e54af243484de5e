// Test flows of a case and the nodes of a flow: GET_CASE_FLOWS, ADD_CASE_FLOW,
// DELETE_FLOW, UPDATE_CASE_FLOW_NAME, UPDATE_CASE_FLOW_POSITION,
// GET_CASE_FLOWS_BY_NODE_ID, GET_FLOW_NODES, ADD_FLOW_MODULE, UPDATE_FLOW_MODULE,
// DELETE_NODE, DELETE_FLOW_NODES, GET_NODE_PARENTS and GET_FLOW_DATA_BY_NODEID.
// A flow plays its nodes from left to right, so nodes are listed by their x.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/requests/families.h"
#include "service/requests/records.h"

namespace {

Json::Value FlowsOfCase(CConnection& db, int64_t case_id) {
  CStatement q(db,
               "SELECT f.id, f.name, f.desp, f.position, c.project_id FROM flows f JOIN cases c ON c.id = f.case_id "
               "WHERE f.case_id = ? ORDER BY f.position, f.id");
  q.Bind(case_id);
  Json::Value list(Json::arrayValue);
  while (q.Next()) {
    Json::Value v;
    v["id"] = NumberText(q.Int(0));
    v["name"] = q.Text(1);
    v["desp"] = q.Text(2);
    v["position"] = PositionText(q.Real(3));
    v["project_id"] = NumberText(q.Int(4));
    v["case_id"] = NumberText(case_id);
    list.append(v);
  }
  return list;
}

Json::Value GetCaseFlows(CRequestContext& ctx, const CRequestBody& body) {
  int64_t case_id = body.Id("case_id");
  LoadCase(ctx.db, case_id);
  return FlowsOfCase(ctx.db, case_id);
}

Json::Value GetCaseFlowsByNodeId(CRequestContext& ctx, const CRequestBody& body) {
  SNode node = LoadNode(ctx.db, body.Id("node_id"));
  return FlowsOfCase(ctx.db, LoadFlow(ctx.db, node.flow_id).case_id);
}

Json::Value AddCaseFlow(CRequestContext& ctx, const CRequestBody& body) {
  int64_t case_id = body.Id("case_id");
  if (LoadCase(ctx.db, case_id).type != kCaseType)
    throw CServiceError(SC_CONFLICT, "flows belong to cases, not to folders");
  CStatement(ctx.db, "INSERT INTO flows (case_id, name, position) VALUES (?, ?, ?)")
      .Bind(case_id, body.Name("name"), body.Real("position"))
      .Run();
  Json::Value reply;
  reply["id"] = NumberText(ctx.db.LastInsertId());
  return reply;
}

Json::Value DeleteFlow(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("flow_id");
  LoadFlow(ctx.db, id);
  CStatement(ctx.db, "DELETE FROM flows WHERE id = ?").Bind(id).Run();
  return EmptyReplyBody();
}

Json::Value UpdateCaseFlowName(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("id");
  LoadFlow(ctx.db, id);
  CStatement(ctx.db, "UPDATE flows SET name = ? WHERE id = ?").Bind(body.Name("name"), id).Run();
  return EmptyReplyBody();
}

Json::Value UpdateCaseFlowPosition(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("id");
  LoadFlow(ctx.db, id);
  CStatement(ctx.db, "UPDATE flows SET position = ? WHERE id = ?").Bind(body.Real("position"), id).Run();
  return EmptyReplyBody();
}

Json::Value GetFlowNodes(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  CStatement q(ctx.db,
               "SELECT n.id, m.name, n.module_id, n.pos_x, n.pos_y, n.color FROM nodes n "
               "JOIN modules m ON m.id = n.module_id WHERE n.flow_id = ? ORDER BY n.pos_x, n.id");
  q.Bind(flow_id);
  Json::Value list(Json::arrayValue);
  while (q.Next()) {
    Json::Value v;
    v["id"] = NumberText(q.Int(0));
    v["name"] = q.Text(1);
    v["module_id"] = NumberText(q.Int(2));
    v["pos_x"] = NumberText(q.Int(3));
    v["pos_y"] = NumberText(q.Int(4));
    v["color"] = NumberText(q.Int(5));
    v["flow_id"] = NumberText(flow_id);
    list.append(v);
  }
  return list;
}

Json::Value AddFlowModule(CRequestContext& ctx, const CRequestBody& body) {
  SFlow flow = LoadFlow(ctx.db, body.Id("flow_id"));
  STreeItem module = LoadModule(ctx.db, body.Id("module_id"));
  if (module.type != kModuleType) throw CServiceError(SC_CONFLICT, "a folder cannot be a flow node");
  if (module.project_id != flow.project_id)
    throw CServiceError(SC_CONFLICT, "the module belongs to another project than the flow");
  CStatement(ctx.db, "INSERT INTO nodes (flow_id, module_id, pos_x, pos_y, color) VALUES (?, ?, ?, ?, ?)")
      .Bind(flow.id, module.id, body.Int("pos_x"), body.Int("pos_y"), body.Int("color"))
      .Run();
  Json::Value reply;
  reply["id"] = NumberText(ctx.db.LastInsertId());
  return reply;
}

Json::Value UpdateFlowModule(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("node_id");
  LoadNode(ctx.db, id);
  CStatement(ctx.db, "UPDATE nodes SET pos_x = ?, pos_y = ?, color = ? WHERE id = ?")
      .Bind(body.Int("pos_x"), body.Int("pos_y"), body.Int("color"), id)
      .Run();
  return EmptyReplyBody();
}

Json::Value DeleteNode(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("node_id");
  LoadNode(ctx.db, id);
  CStatement(ctx.db, "DELETE FROM nodes WHERE id = ?").Bind(id).Run();
  return EmptyReplyBody();
}

Json::Value DeleteFlowNodes(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  CStatement(ctx.db, "DELETE FROM nodes WHERE flow_id = ?").Bind(flow_id).Run();
  return EmptyReplyBody();
}

Json::Value GetNodeParents(CRequestContext& ctx, const CRequestBody& body) {
  SNode node = LoadNode(ctx.db, body.Id("node_id"));
  SFlow flow = LoadFlow(ctx.db, node.flow_id);
  Json::Value reply;
  reply["flow_id"] = NumberText(flow.id);
  reply["case_id"] = NumberText(flow.case_id);
  reply["project_id"] = NumberText(flow.project_id);
  return reply;
}

Json::Value GetFlowDataByNodeId(CRequestContext& ctx, const CRequestBody& body) {
  SNode node = LoadNode(ctx.db, body.Id("node_id"));
  SFlow flow = LoadFlow(ctx.db, node.flow_id);
  Json::Value reply;
  reply["flow_id"] = NumberText(flow.id);
  reply["flow_name"] = flow.name;
  return reply;
}

}  // namespace

void RegisterFlowRequests(CRequestTable& table) {
  table.Add("GET_CASE_FLOWS", EAccess::Read, GetCaseFlows);
  table.Add("GET_CASE_FLOWS_BY_NODE_ID", EAccess::Read, GetCaseFlowsByNodeId);
  table.Add("ADD_CASE_FLOW", EAccess::Write, AddCaseFlow);
  table.Add("DELETE_FLOW", EAccess::Write, DeleteFlow);
  table.Add("UPDATE_CASE_FLOW_NAME", EAccess::Write, UpdateCaseFlowName);
  table.Add("UPDATE_CASE_FLOW_POSITION", EAccess::Write, UpdateCaseFlowPosition);
  table.Add("GET_FLOW_NODES", EAccess::Read, GetFlowNodes);
  table.Add("ADD_FLOW_MODULE", EAccess::Write, AddFlowModule);
  table.Add("UPDATE_FLOW_MODULE", EAccess::Write, UpdateFlowModule);
  table.Add("DELETE_NODE", EAccess::Write, DeleteNode);
  table.Add("DELETE_FLOW_NODES", EAccess::Write, DeleteFlowNodes);
  table.Add("GET_NODE_PARENTS", EAccess::Read, GetNodeParents);
  table.Add("GET_FLOW_DATA_BY_NODEID", EAccess::Read, GetFlowDataByNodeId);
}
