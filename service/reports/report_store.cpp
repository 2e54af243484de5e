#include "service/reports/report_store.h"

#include <json/value.h>

#include <ctime>
#include <functional>
#include <unordered_set>
#include <vector>

#include "service/accounts/request_auth.h"
#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_body.h"
#include "service/protocol/service_error.h"
#include "service/settings.h"

namespace {

std::string FlatReply(int code, const std::string& msg, const std::string& url = std::string()) {
  Json::Value reply(Json::objectValue);
  reply["code"] = code;
  reply["msg"] = msg;
  if (!url.empty()) reply["url"] = url;
  return ToJson(reply);
}

// Runs one report call in a write transaction and turns refusals into replies.
std::string RunCall(CDatabase& db, const char* what, const std::string& text,
                    const std::function<std::string(CConnection&, const Json::Value&)>& call) {
  try {
    Json::Value request;
    std::string error;
    if (!ParseJson(text, &request, &error) || !request.isObject())
      throw CServiceError(SC_BAD_REQUEST, "the report request is not a JSON object " + error);
    std::string url;
    db.Write([&](CConnection& conn) { url = call(conn, request); });
    return FlatReply(SC_OK, "success", url);
  } catch (const CServiceError& e) {
    LogWarn(std::string(what) + " refused: " + e.what());
    return FlatReply(e.Code(), e.what());
  } catch (const std::exception& e) {
    LogError(std::string(what) + " failed: " + e.what());
    return FlatReply(SC_INTERNAL, e.what());
  }
}

int64_t ReadNumber(const Json::Value& value, const char* what) {
  int64_t n = 0;
  if (ReadIntegerValue(value, &n)) return n;
  throw CServiceError(SC_BAD_REQUEST, std::string("the run request's ") + what + " is not a number");
}

// The id a row names through one column, or false when there is no such row.
bool Owner(CConnection& db, const char* sql, int64_t id, int64_t* owner) {
  CStatement q(db, sql);
  if (!q.Bind(id).Next()) return false;
  *owner = q.Int(0);
  return true;
}

// Adds an id to those a run lists; a second listing of it is refused.
void ListOnce(std::unordered_set<int64_t>* listed, int64_t id, const char* what) {
  if (!listed->insert(id).second)
    throw CServiceError(SC_CONFLICT, std::string("the run lists ") + what + " " + std::to_string(id) + " twice");
}

// A new report for a run request; its nodes in playing order. The run names a
// project that exists, and only cases of that project, flows of those cases and
// nodes of those flows, each once: the report holds no more than the project does.
int64_t CreateReport(CConnection& db, const Json::Value& request, int64_t now) {
  CRequestBody body(request);
  const int64_t project_id = body.Int("project_id");
  if (!CStatement(db, "SELECT 1 FROM projects WHERE id = ?").Bind(project_id).Next())
    ThrowNotFound("project", project_id);
  const Json::Value& cases = request["runcases"];
  if (!cases.isNull() && !cases.isArray()) throw CServiceError(SC_BAD_REQUEST, "runcases is not an array");
  struct SItem {
    int64_t case_id, flow_id, node_id;
  };
  std::vector<SItem> items;
  std::unordered_set<int64_t> listed_cases, listed_flows, listed_nodes;
  for (const Json::Value& c : cases) {
    const int64_t case_id = ReadNumber(c["testcase"], "testcase");
    int64_t owner = 0;
    if (!Owner(db, "SELECT project_id FROM cases WHERE id = ?", case_id, &owner)) ThrowNotFound("case", case_id);
    if (owner != project_id)
      throw CServiceError(SC_CONFLICT,
                          "case " + std::to_string(case_id) + " is not of project " + std::to_string(project_id));
    ListOnce(&listed_cases, case_id, "case");
    const Json::Value& flows = c["testflows"];
    if (!flows.isNull() && !flows.isArray()) throw CServiceError(SC_BAD_REQUEST, "testflows is not an array");
    for (const Json::Value& f : flows) {
      const int64_t flow_id = ReadNumber(f["testflow"], "testflow");
      if (!Owner(db, "SELECT case_id FROM flows WHERE id = ?", flow_id, &owner)) ThrowNotFound("flow", flow_id);
      if (owner != case_id)
        throw CServiceError(SC_CONFLICT,
                            "flow " + std::to_string(flow_id) + " is not of case " + std::to_string(case_id));
      ListOnce(&listed_flows, flow_id, "flow");
      const Json::Value& nodes = f["testnodes"];
      if (!nodes.isNull() && !nodes.isArray()) throw CServiceError(SC_BAD_REQUEST, "testnodes is not an array");
      for (const Json::Value& n : nodes) {
        const int64_t node_id = ReadNumber(n, "testnodes");
        if (!Owner(db, "SELECT flow_id FROM nodes WHERE id = ?", node_id, &owner)) ThrowNotFound("node", node_id);
        if (owner != flow_id)
          throw CServiceError(SC_CONFLICT,
                              "node " + std::to_string(node_id) + " is not of flow " + std::to_string(flow_id));
        ListOnce(&listed_nodes, node_id, "node");
        items.push_back({case_id, flow_id, node_id});
      }
    }
  }
  const Json::Value& env = request["env"];
  std::string browser = env.isObject() && env["browser"].isString() ? env["browser"].asString() : "";
  CStatement(db,
             "INSERT INTO reports (run_id, project_id, user_id, request_id, browser, request, started_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .Bind(body.Text("run_id"), body.Text("project_id"), body.TextOr("user_id", ""), body.TextOr("request_id", ""),
            browser, ToJson(request), now)
      .Run();
  const int64_t report_id = db.LastInsertId();
  int64_t seq = 0;
  for (const SItem& item : items)
    CStatement(db,
               "INSERT INTO report_nodes (report_id, seq, case_id, flow_id, node_id, module_id, case_name, flow_name, "
               "module_name) SELECT ?, ?, c.id, f.id, n.id, m.id, c.name, f.name, m.name FROM nodes n "
               "JOIN flows f ON f.id = n.flow_id JOIN cases c ON c.id = f.case_id JOIN modules m ON m.id = n.module_id "
               "WHERE n.id = ? AND f.id = ? AND c.id = ?")
        .Bind(report_id, seq++, item.node_id, item.flow_id, item.case_id)
        .Run();
  return report_id;
}

// The newest report of a run, an open one first.
bool FindReport(CConnection& db, const std::string& run_id, bool open_only, int64_t* id) {
  CStatement q(db, open_only
                       ? "SELECT id FROM reports WHERE run_id = ? AND ended_at IS NULL ORDER BY id DESC LIMIT 1"
                       : "SELECT id FROM reports WHERE run_id = ? ORDER BY (ended_at IS NULL) DESC, id DESC LIMIT 1");
  if (!q.Bind(run_id).Next()) return false;
  *id = q.Int(0);
  return true;
}

}  // namespace

std::string LocalTimeText(int64_t ms) {
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return buf;
}

std::string ReportPageUrl(const CServiceSettings& settings, int64_t report_id) {
  std::string token = CRequestAuth::NewReportToken(settings.client_key, NowMs());
  return settings.base_url + "/report/" + std::to_string(report_id) +
         (token.empty() ? std::string() : "?" + std::string(CRequestAuth::kTokenParameter) + "=" + token);
}

std::string CReportService::Start(const std::string& text) {
  return RunCall(db_, "report start", text, [](CConnection& db, const Json::Value& request) {
    int64_t id = CreateReport(db, request, NowMs());
    LogInfo("report " + std::to_string(id) + " started");
    return std::string();
  });
}

std::string CReportService::Update(const std::string& text) {
  return RunCall(db_, "report update", text, [](CConnection& db, const Json::Value& request) {
    CRequestBody body(request);
    std::string run_id = body.Text("run_id");
    int64_t report_id = 0;
    if (!FindReport(db, run_id, false, &report_id))
      throw CServiceError(SC_NOT_FOUND, "no report was started for run " + run_id);
    CStatement(db,
               "UPDATE report_nodes SET played_at = ? WHERE report_id = ? AND seq = (SELECT seq FROM report_nodes "
               "WHERE report_id = ? AND case_id = ? AND flow_id = ? AND node_id = ? ORDER BY played_at IS NOT NULL, "
               "seq LIMIT 1)")
        .Bind(NowMs(), report_id, report_id, body.Int("case_id"), body.Int("flow_id"), body.Int("node_id"))
        .Run();
    return std::string();
  });
}

std::string CReportService::End(const std::string& text) {
  const CServiceSettings& settings = settings_;
  return RunCall(db_, "report end", text, [&settings](CConnection& db, const Json::Value& request) {
    CRequestBody body(request);
    int64_t report_id = 0;
    int64_t now = NowMs();
    // A run whose report was never started (report viewing was off) gets one now.
    if (!FindReport(db, body.Text("run_id"), true, &report_id)) report_id = CreateReport(db, request, now);
    CStatement(db, "UPDATE reports SET ended_at = ? WHERE id = ?").Bind(now, report_id).Run();
    LogInfo("report " + std::to_string(report_id) + " ended");
    return ReportPageUrl(settings, report_id);
  });
}
