// Flow data tables: GET_FLOW_DATA, ADD_FLOW_DATATABLE, UPDATE_DATATABLE_COLUMN_NAME,
// UPDATE_DATATABLE_COLUMN_VALUE, DELETE_DATATABLE_COLUMN and DELETE_FLOW_DATA; and the run-time values the
// test objects ask for while a script runs: GET_INPUT_VALUE, GET_CHECK_VALUE,
// GET_CLOSE_VALUE and SET_OUTPUT_VALUE.
//
// A column is one item (key and value) of its flow's table; keys are unique within a
// flow. The IDE inserts columns only in its grid and sends them first as a rename or
// a value, so both of those create a column that the table does not have yet.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/requests/families.h"
#include "service/requests/random_values.h"
#include "service/requests/records.h"

namespace {

int64_t AppendColumn(CConnection& db, int64_t flow_id, const std::string& key, const std::string& value) {
  CStatement(db,
             "INSERT INTO flow_data (flow_id, key, value, pos) VALUES (?, ?, ?, "
             "(SELECT coalesce(max(pos), -1) + 1 FROM flow_data WHERE flow_id = ?))")
      .Bind(flow_id, key, value, flow_id)
      .Run();
  return db.LastInsertId();
}

Json::Value GetFlowData(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  CStatement q(ctx.db, "SELECT id, key, value FROM flow_data WHERE flow_id = ? ORDER BY pos, id");
  q.Bind(flow_id);
  Json::Value list(Json::arrayValue);
  while (q.Next()) {
    Json::Value v;
    v["id"] = NumberText(q.Int(0));
    v["key"] = q.Text(1);
    v["value"] = q.Text(2);
    v["flow_id"] = NumberText(flow_id);
    list.append(v);
  }
  return list;
}

Json::Value AddFlowDataTable(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  std::string key = body.Name("key");
  if (FindDataItemByKey(ctx.db, flow_id, key)) throw CServiceError(SC_CONFLICT, "the flow has a column " + key);
  int64_t pos = body.Int("pos");
  // A column inserted in the middle pushes the later ones right.
  CStatement(ctx.db, "UPDATE flow_data SET pos = pos + 1 WHERE flow_id = ? AND pos >= ?").Bind(flow_id, pos).Run();
  CStatement(ctx.db, "INSERT INTO flow_data (flow_id, key, value, pos) VALUES (?, ?, ?, ?)")
      .Bind(flow_id, key, body.Text("value"), pos)
      .Run();
  Json::Value reply;
  reply["id"] = NumberText(ctx.db.LastInsertId());
  return reply;
}

Json::Value UpdateColumnName(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  std::string old_name = body.Text("old_name");
  std::string new_name = body.Name("new_name");
  if (old_name == new_name) return EmptyReplyBody();
  if (FindDataItemByKey(ctx.db, flow_id, new_name))
    throw CServiceError(SC_CONFLICT, "the flow has a column " + new_name);
  if (auto item = FindDataItemByKey(ctx.db, flow_id, old_name))
    CStatement(ctx.db, "UPDATE flow_data SET key = ? WHERE id = ?").Bind(new_name, item->id).Run();
  else
    AppendColumn(ctx.db, flow_id, new_name, "");
  return EmptyReplyBody();
}

Json::Value UpdateColumnValue(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  std::string name = body.Name("name");
  std::string value = body.Text("value");
  if (auto item = FindDataItemByKey(ctx.db, flow_id, name))
    CStatement(ctx.db, "UPDATE flow_data SET value = ? WHERE id = ?").Bind(value, item->id).Run();
  else
    AppendColumn(ctx.db, flow_id, name, value);
  return EmptyReplyBody();
}

// One column; the step settings that read it or write into it are unset.
Json::Value DeleteColumn(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  std::string name = body.Text("name");
  auto item = FindDataItemByKey(ctx.db, flow_id, name);
  if (!item) throw CServiceError(SC_NOT_FOUND, "the flow has no column " + name);
  const int64_t source = kSourceDataTable;
  CStatement(ctx.db,
             "UPDATE step_settings SET input_type = NULL, input_from = NULL WHERE input_type = ? AND input_from = ?")
      .Bind(source, item->id)
      .Run();
  CStatement(ctx.db,
             "UPDATE step_settings SET check_type = NULL, check_to = NULL WHERE check_type = ? AND check_to = ?")
      .Bind(source, item->id)
      .Run();
  CStatement(ctx.db,
             "UPDATE step_settings SET close_type = NULL, close_from = NULL WHERE close_type = ? AND close_from = ?")
      .Bind(source, item->id)
      .Run();
  CStatement(ctx.db,
             "UPDATE step_settings SET output_type = NULL, output_key = NULL WHERE output_key = ? AND node_id IN "
             "(SELECT id FROM nodes WHERE flow_id = ?)")
      .Bind(name, flow_id)
      .Run();
  CStatement(ctx.db, "DELETE FROM flow_data WHERE id = ?").Bind(item->id).Run();
  return EmptyReplyBody();
}

Json::Value DeleteFlowData(CRequestContext& ctx, const CRequestBody& body) {
  int64_t flow_id = body.Id("flow_id");
  LoadFlow(ctx.db, flow_id);
  CStatement(ctx.db, "DELETE FROM flow_data WHERE flow_id = ?").Bind(flow_id).Run();
  return EmptyReplyBody();
}

// The value that a (type, source) pair of a step setting stands for: a data-table
// item's value, or a fresh value of a random rule. Other kinds carry their value in
// the script itself, so the reply has none.
Json::Value ResolveValue(CConnection& db, int64_t type, int64_t source) {
  Json::Value reply(Json::objectValue);
  if (type == kSourceDataTable)
    reply["value"] = LoadDataItem(db, source).value;
  else if (type == kSourceRandomRule)
    reply["value"] = DrawFromRule(db, source);
  return reply;
}

Json::Value GetInputValue(CRequestContext& ctx, const CRequestBody& body) {
  return ResolveValue(ctx.db, body.Int("input_type"), body.Int("input_from"));
}

Json::Value GetCheckValue(CRequestContext& ctx, const CRequestBody& body) {
  return ResolveValue(ctx.db, body.Int("check_type"), body.Int("check_to"));
}

Json::Value GetCloseValue(CRequestContext& ctx, const CRequestBody& body) {
  return ResolveValue(ctx.db, body.Int("close_type"), body.Int("close_from"));
}

// An output value goes into its data-table item, and into the history of outputs.
Json::Value SetOutputValue(CRequestContext& ctx, const CRequestBody& body) {
  int64_t item_id = body.Int("output_to");
  int64_t type = body.Int("output_type");
  std::string value = body.Text("value");
  LoadDataItem(ctx.db, item_id);
  CStatement(ctx.db, "UPDATE flow_data SET value = ? WHERE id = ?").Bind(value, item_id).Run();
  CStatement(ctx.db, "INSERT INTO output_values (item_id, output_type, value, recorded_at) VALUES (?, ?, ?, ?)")
      .Bind(item_id, type, value, ctx.now_ms)
      .Run();
  return EmptyReplyBody();
}

}  // namespace

void RegisterDataTableRequests(CRequestTable& table) {
  table.Add("GET_FLOW_DATA", EAccess::Read, GetFlowData);
  table.Add("ADD_FLOW_DATATABLE", EAccess::Write, AddFlowDataTable);
  table.Add("UPDATE_DATATABLE_COLUMN_NAME", EAccess::Write, UpdateColumnName);
  table.Add("UPDATE_DATATABLE_COLUMN_VALUE", EAccess::Write, UpdateColumnValue);
  table.Add("DELETE_FLOW_DATA", EAccess::Write, DeleteFlowData);
  table.Add("DELETE_DATATABLE_COLUMN", EAccess::Write, DeleteColumn);
  table.Add("GET_INPUT_VALUE", EAccess::Read, GetInputValue);
  table.Add("GET_CHECK_VALUE", EAccess::Read, GetCheckValue);
  table.Add("GET_CLOSE_VALUE", EAccess::Read, GetCloseValue);
  table.Add("SET_OUTPUT_VALUE", EAccess::Write, SetOutputValue);
}
