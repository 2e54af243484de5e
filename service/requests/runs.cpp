// Runs: GET_RUN_CONFIG, UPDATE_RUN_CONFIG, GET_SERVER_TIMESTAMP, the step results that
// the test objects send while a script runs (UPDATE_NODE_STEP_STATUS,
// SET_CHECK_ACTURE_VALUE) and the list of a project's test reports (GET_TEST_REPORTS).
// Results carry no run id: a report page gathers those of its nodes recorded while
// its run was open.
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/reports/report_store.h"
#include "service/requests/families.h"
#include "service/requests/records.h"
#include "service/settings.h"

namespace {

struct SRunOption {
  const char* name;
  int64_t fallback;
};

// The run options in the order of the table's columns, with the values a project
// starts with.
const SRunOption kRunOptions[] = {{"view_result", 1}, {"synctime_out", 30},        {"native_event", 0},
                                  {"mouse_over", 0},  {"require_window_focus", 0}, {"scroll_behavior", 0},
                                  {"boot_up", 1}};

Json::Value GetRunConfig(CRequestContext& ctx, const CRequestBody& body) {
  int64_t project_id = body.Id("project_id");
  LoadProject(ctx.db, project_id);
  CStatement q(ctx.db,
               "SELECT view_result, synctime_out, native_event, mouse_over, require_window_focus, scroll_behavior, "
               "boot_up FROM run_configs WHERE project_id = ?");
  bool stored = q.Bind(project_id).Next();
  Json::Value reply;
  for (int i = 0; i < 7; ++i) reply[kRunOptions[i].name] = NumberText(stored ? q.Int(i) : kRunOptions[i].fallback);
  return reply;
}

Json::Value UpdateRunConfig(CRequestContext& ctx, const CRequestBody& body) {
  int64_t project_id = body.Id("project_id");
  LoadProject(ctx.db, project_id);
  int64_t v[7];
  for (int i = 0; i < 7; ++i) v[i] = body.Int(kRunOptions[i].name);
  CStatement(ctx.db,
             "INSERT OR REPLACE INTO run_configs (project_id, view_result, synctime_out, native_event, mouse_over, "
             "require_window_focus, scroll_behavior, boot_up) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .Bind(project_id, v[0], v[1], v[2], v[3], v[4], v[5], v[6])
      .Run();
  return EmptyReplyBody();
}

// The signed account requests carry this stamp back; it is a bare decimal number.
Json::Value GetServerTimestamp(CRequestContext& ctx, const CRequestBody&) {
  Json::Value reply;
  reply["timestamp"] = NumberText(ctx.now_ms);
  return reply;
}

// A status report of a test object that is not a step (its step id lookup found
// none) has nothing to record.
Json::Value UpdateNodeStepStatus(CRequestContext& ctx, const CRequestBody& body) {
  int64_t node_id = body.Id("node_id");
  LoadNode(ctx.db, node_id);
  if (body.Text("step_id").empty()) return EmptyReplyBody();
  int64_t step_id = body.Id("step_id");
  LoadStep(ctx.db, step_id);
  CStatement insert(ctx.db,
                    "INSERT INTO step_statuses (node_id, step_id, user_id, status, shot, recorded_at, used_value) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)");
  const std::string user = body.TextOr("user_id", ""), shot = body.Decoded("runtime_shot");
  const int64_t status = body.Int("runtime_status");
  if (body.Has("runtime_value"))
    insert.Bind(node_id, step_id, user, status, shot, ctx.now_ms, body.Decoded("runtime_value"));
  else
    insert.Bind(node_id, step_id, user, status, shot, ctx.now_ms, nullptr);
  insert.Run();
  return EmptyReplyBody();
}

// Sent with and without the user id.
Json::Value SetCheckActureValue(CRequestContext& ctx, const CRequestBody& body) {
  int64_t node_id = body.Id("node_id");
  int64_t step_id = body.Id("step_id");
  LoadNode(ctx.db, node_id);
  LoadStep(ctx.db, step_id);
  CStatement(ctx.db, "INSERT INTO check_values (node_id, step_id, user_id, value, recorded_at) VALUES (?, ?, ?, ?, ?)")
      .Bind(node_id, step_id, body.TextOr("user_id", ""), body.Text("acture_value"), ctx.now_ms)
      .Run();
  return EmptyReplyBody();
}

Json::Value GetTestReports(CRequestContext& ctx, const CRequestBody& body) {
  std::string project_id = body.Text("project_id");
  std::string user_id = body.Text("user_id");
  int64_t count = body.IntOr("report_nums", 10);
  if (count < 1 || count > 1000) throw CServiceError(SC_BAD_REQUEST, "report_nums must lie between 1 and 1000");
  CStatement q(ctx.db,
               "SELECT r.id, coalesce(p.name, ''), r.started_at FROM reports r "
               "LEFT JOIN projects p ON CAST(p.id AS TEXT) = r.project_id "
               "WHERE r.project_id = ? AND r.user_id = ? ORDER BY r.started_at DESC, r.id DESC LIMIT ?");
  q.Bind(project_id, user_id, count);
  Json::Value reply;
  Json::Value& list = reply["report"] = Json::Value(Json::arrayValue);
  while (q.Next()) {
    Json::Value v;
    v["project_name"] = q.Text(1);
    v["report_url"] = ReportPageUrl(ctx.settings, q.Int(0));
    v["create_time"] = LocalTimeText(q.Int(2));
    list.append(v);
  }
  return reply;
}

}  // namespace

void RegisterRunRequests(CRequestTable& table) {
  table.Add("GET_RUN_CONFIG", EAccess::Read, GetRunConfig);
  table.Add("UPDATE_RUN_CONFIG", EAccess::Write, UpdateRunConfig);
  table.Add("GET_SERVER_TIMESTAMP", EAccess::Read, GetServerTimestamp);
  table.Add("UPDATE_NODE_STEP_STATUS", EAccess::Write, UpdateNodeStepStatus);
  table.Add("SET_CHECK_ACTURE_VALUE", EAccess::Write, SetCheckActureValue);
  table.Add("GET_TEST_REPORTS", EAccess::Read, GetTestReports);
}
