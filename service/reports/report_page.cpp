// The HTML pages of the test reports.
#include <json/json.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "service/db/database.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/reports/html.h"
#include "service/reports/report_store.h"
#include "service/settings.h"

namespace {

const char* const kStyle =
    "<style>body{font-family:sans-serif;margin:2em;color:#222}table{border-collapse:collapse;margin:.5em 0 1.5em}"
    "td,th{border:1px solid #bbb;padding:4px 8px;text-align:left;vertical-align:top}th{background:#eef}"
    ".passed{color:#070}.failed{color:#b00;font-weight:bold}.running{color:#770}.none{color:#888}"
    "img{max-width:240px;max-height:160px}</style>";

// Status numbers of the step results: 0 running, 1 done, 2 check passed, 3 failed.
std::string StatusCell(int64_t status) {
  switch (status) {
    case 0: return "<span class=running>running</span>";
    case 1: return "<span class=passed>done</span>";
    case 2: return "<span class=passed>check passed</span>";
    case 3: return "<span class=failed>failed</span>";
    default: return "<span class=none>not played</span>";
  }
}

// The record's name as it is now; once it is gone, the name the report kept when it began
// (reports made before it kept names have none).
std::string NameOr(CStatement& live, int64_t id, const std::optional<std::string>& kept) {
  if (live.Next()) return live.Text(0);
  return kept ? *kept : "(deleted " + std::to_string(id) + ")";
}

std::string NameOr(CConnection& db, const char* sql, int64_t id, const std::optional<std::string>& kept) {
  CStatement live(db, sql);
  live.Bind(id);
  return NameOr(live, id, kept);
}

std::optional<std::string> OptionalText(const CStatement& row, int col) {
  if (row.IsNull(col)) return std::nullopt;
  return row.Text(col);
}

struct SResult {
  int64_t status = -1;
  std::string shot;
  std::string actual;
  std::optional<std::string> used;  // the value the step used, when it reported one
};

struct SReportStep {
  std::string method_zh, method_en, class_name, name, params;
  SResult result;
};

struct SReportNode {
  int64_t case_id = 0, flow_id = 0, node_id = 0;
  std::string case_name, flow_name, module_name;
  bool played = false;
  std::vector<SReportStep> steps;
};

struct SReport {
  std::string run_id, project_id, user_id, browser;
  int64_t started = 0, ended = 0;
  bool open = false;
};

// The latest result of each step of a node while the run was open.
std::map<int64_t, SResult> StepResults(CConnection& db, int64_t node_id, int64_t started, int64_t ended) {
  std::map<int64_t, SResult> results;
  CStatement s(
      db,
      "SELECT step_id, status, shot, used_value FROM step_statuses WHERE node_id = ? AND recorded_at BETWEEN ? "
      "AND ? "
      "ORDER BY recorded_at, id");
  s.Bind(node_id, started, ended);
  while (s.Next()) {
    SResult& res = results[s.Int(0)];
    res.status = s.Int(1);
    if (!s.Text(2).empty()) res.shot = s.Text(2);
    if (!s.IsNull(3)) res.used = s.Text(3);
  }
  CStatement c(db,
               "SELECT step_id, value FROM check_values WHERE node_id = ? AND recorded_at BETWEEN ? AND ? "
               "ORDER BY recorded_at, id");
  c.Bind(node_id, started, ended);
  while (c.Next()) results[c.Int(0)].actual = c.Text(1);
  return results;
}

bool LoadReport(CConnection& db, int64_t report_id, SReport* report) {
  CStatement r(db, "SELECT run_id, project_id, user_id, browser, started_at, ended_at FROM reports WHERE id = ?");
  if (!r.Bind(report_id).Next()) return false;
  report->run_id = r.Text(0);
  report->project_id = r.Text(1);
  report->user_id = r.Text(2);
  report->browser = r.Text(3);
  report->started = r.Int(4);
  report->open = r.IsNull(5);
  report->ended = report->open ? NowMs() : r.Int(5);
  return true;
}

// Loads the report's nodes one at a time, in playing order, and hands each to the
// visitor while no other is held; false when the visitor stopped.
bool VisitNodes(CConnection& db, int64_t report_id, const SReport& report,
                const std::function<bool(const SReportNode&)>& visit) {
  CStatement nodes(db,
                   "SELECT case_id, flow_id, node_id, played_at, module_id, case_name, flow_name, module_name "
                   "FROM report_nodes WHERE report_id = ? ORDER BY seq");
  nodes.Bind(report_id);
  while (nodes.Next()) {
    SReportNode node;
    node.case_id = nodes.Int(0);
    node.flow_id = nodes.Int(1);
    node.node_id = nodes.Int(2);
    node.played = !nodes.IsNull(3);
    const std::optional<int64_t> kept_module = nodes.IsNull(4) ? std::nullopt : std::optional<int64_t>(nodes.Int(4));
    node.case_name = NameOr(db, "SELECT name FROM cases WHERE id = ?", node.case_id, OptionalText(nodes, 5));
    node.flow_name = NameOr(db, "SELECT name FROM flows WHERE id = ?", node.flow_id, OptionalText(nodes, 6));
    // The node's module as it is now, or the one it held when the report began.
    CStatement module(db,
                      "SELECT name FROM modules WHERE id = COALESCE((SELECT module_id FROM nodes WHERE id = ?), ?)");
    module.Bind(node.node_id, kept_module);
    node.module_name = NameOr(module, node.node_id, OptionalText(nodes, 7));
    std::map<int64_t, SResult> results = StepResults(db, node.node_id, report.started, report.ended);
    CStatement steps(db,
                     "SELECT s.id, s.method_zh, s.method_en, s.class, s.name, s.params FROM steps s "
                     "WHERE s.module_id = COALESCE((SELECT module_id FROM nodes WHERE id = ?), ?) "
                     "ORDER BY s.position, s.id");
    steps.Bind(node.node_id, kept_module);
    while (steps.Next()) {
      SReportStep step{steps.Text(1), steps.Text(2), steps.Text(3), steps.Text(4), steps.Text(5), SResult()};
      auto it = results.find(steps.Int(0));
      if (it != results.end()) step.result = it->second;
      if (step.result.used) step.params = *step.result.used;
      node.steps.push_back(std::move(step));
    }
    if (!visit(node)) return false;
  }
  return true;
}

std::string NodeSection(const SReportNode& node, int64_t* last_case, int64_t* last_flow) {
  std::string out;
  if (node.case_id != *last_case) {
    out += "<h2>Case " + HtmlEscape(node.case_name) + "</h2>";
    *last_case = node.case_id;
    *last_flow = -1;
  }
  if (node.flow_id != *last_flow) {
    out += "<h3>Flow " + HtmlEscape(node.flow_name) + "</h3>";
    *last_flow = node.flow_id;
  }
  out += "<h4>Node " + std::to_string(node.node_id) + ": " + HtmlEscape(node.module_name) +
         (node.played ? std::string() : std::string(" <span class=none>(not played)</span>")) + "</h4>";
  out +=
      "<table><tr><th>#</th><th>Step</th><th>Object</th><th>Parameters</th><th>Status</th>"
      "<th>Actual value</th><th>Screenshot</th></tr>";
  int index = 0;
  for (const SReportStep& step : node.steps) {
    std::string link = SafeLink(step.result.shot);
    out += "<tr><td>" + std::to_string(++index) + "</td><td>" + HtmlEscape(step.method_zh) + " (" +
           HtmlEscape(step.method_en) + ")</td><td>" + HtmlEscape(step.class_name) + " " + HtmlEscape(step.name) +
           "</td><td>" + HtmlEscape(step.params) + "</td><td>" + StatusCell(step.result.status) + "</td><td>" +
           HtmlEscape(step.result.actual) + "</td><td>" +
           (link.empty() ? std::string() : "<a href=\"" + link + "\"><img src=\"" + link + "\" alt=screenshot></a>") +
           "</td></tr>";
  }
  out += "</table>";
  return out;
}

std::string NodeJson(const SReportNode& node) {
  Json::Value entry(Json::objectValue);
  entry["case_id"] = Json::Int64(node.case_id);
  entry["flow_id"] = Json::Int64(node.flow_id);
  entry["node_id"] = Json::Int64(node.node_id);
  entry["module"] = node.module_name;
  entry["played"] = node.played;
  entry["steps"] = Json::Value(Json::arrayValue);
  for (const SReportStep& step : node.steps) {
    Json::Value item(Json::objectValue);
    item["text"] =
        step.method_zh + " (" + step.method_en + ") " + step.class_name + " " + step.name + " " + step.params;
    if (step.result.status >= 0) item["status"] = Json::Int64(step.result.status);
    item["actual"] = step.result.actual;
    entry["steps"].append(item);
  }
  return ToJson(entry);
}

}  // namespace

bool CReportService::Exists(int64_t report_id) {
  CDatabase::CLease conn = db_.Lease();
  CStatement q(*conn, "SELECT 1 FROM reports WHERE id = ?");
  return q.Bind(report_id).Next();
}

bool CReportService::RenderPage(int64_t report_id, const Sink& write) {
  CDatabase::CLease conn = db_.Lease();
  CReadTransaction transaction(*conn);
  SReport report;
  if (!LoadReport(*conn, report_id, &report)) return false;

  std::string out = "<!DOCTYPE html><html><head><meta charset=utf-8><title>Test report " + HtmlEscape(report.run_id) +
                    "</title>" + kStyle + "</head><body>";
  out += "<h1>Test report</h1><table>";
  out += "<tr><th>Run</th><td>" + HtmlEscape(report.run_id) + "</td></tr>";
  out += "<tr><th>Project</th><td>" + HtmlEscape(report.project_id) + "</td></tr>";
  out += "<tr><th>User</th><td>" + HtmlEscape(report.user_id) + "</td></tr>";
  out += "<tr><th>Browser</th><td>" + HtmlEscape(report.browser) + "</td></tr>";
  out += "<tr><th>Started</th><td>" + LocalTimeText(report.started) + "</td></tr>";
  out += "<tr><th>Ended</th><td>" + (report.open ? std::string("still running") : LocalTimeText(report.ended)) +
         "</td></tr></table>";
  if (!write(out)) return false;

  int64_t last_case = -1, last_flow = -1;
  if (!VisitNodes(*conn, report_id, report,
                  [&](const SReportNode& node) { return write(NodeSection(node, &last_case, &last_flow)); }))
    return false;
  return write("<p><a href=\"" + HtmlEscape(settings_.base_url) + "/report/\">All reports</a></p></body></html>");
}

bool CReportService::RenderJson(int64_t report_id, const Sink& write) {
  CDatabase::CLease conn = db_.Lease();
  CReadTransaction transaction(*conn);
  SReport report;
  if (!LoadReport(*conn, report_id, &report)) return false;
  std::string head = "{\"run_id\":";
  AppendJsonString(&head, report.run_id);
  head += ",\"project_id\":";
  AppendJsonString(&head, report.project_id);
  head += std::string(",\"ended\":") + (report.open ? "false" : "true") + ",\"nodes\":[";
  if (!write(head)) return false;
  bool first = true;
  if (!VisitNodes(*conn, report_id, report, [&](const SReportNode& node) {
        std::string entry = first ? "" : ",";
        first = false;
        return write(entry + NodeJson(node));
      }))
    return false;
  return write("]}");
}

std::string CReportService::RenderIndex() {
  CDatabase::CLease conn = db_.Lease();
  CReadTransaction transaction(*conn);
  std::string out = std::string("<!DOCTYPE html><html><head><meta charset=utf-8><title>Test reports</title>") + kStyle +
                    "</head><body><h1>Test reports</h1><table><tr><th>Started</th><th>Run</th>"
                    "<th>Project</th><th>User</th><th>State</th></tr>";
  CStatement q(*conn,
               "SELECT id, run_id, project_id, user_id, started_at, ended_at FROM reports "
               "ORDER BY started_at DESC, id DESC LIMIT 200");
  while (q.Next()) {
    out += "<tr><td><a href=\"" + HtmlEscape(ReportPageUrl(settings_, q.Int(0))) + "\">" + LocalTimeText(q.Int(4)) +
           "</a></td><td>" + HtmlEscape(q.Text(1)) + "</td><td>" + HtmlEscape(q.Text(2)) + "</td><td>" +
           HtmlEscape(q.Text(3)) + "</td><td>" + (q.IsNull(5) ? "running" : "ended") + "</td></tr>";
  }
  out += "</table></body></html>";
  return out;
}
