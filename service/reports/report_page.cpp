// The HTML pages of the test reports.
#include <map>
#include <vector>

#include "service/db/database.h"
#include "service/protocol/dispatcher.h"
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

std::string NameOr(CConnection& db, const char* sql, int64_t id) {
  CStatement q(db, sql);
  if (q.Bind(id).Next()) return q.Text(0);
  return "(deleted " + std::to_string(id) + ")";
}

struct SResult {
  int64_t status = -1;
  std::string shot;
  std::string actual;
};

}  // namespace

bool CReportService::RenderPage(int64_t report_id, std::string* html) {
  CDatabase::CLease conn = db_.Lease();
  CConnection& db = *conn;
  CReadTransaction transaction(db);
  CStatement r(db,
               "SELECT run_id, project_id, user_id, browser, started_at, ended_at FROM reports WHERE id = ?");
  if (!r.Bind(report_id).Next()) return false;
  std::string run_id = r.Text(0);
  std::string project_id = r.Text(1);
  int64_t started = r.Int(4);
  bool open = r.IsNull(5);
  int64_t ended = open ? NowMs() : r.Int(5);

  std::string out = "<!DOCTYPE html><html><head><meta charset=utf-8><title>Test report " + HtmlEscape(run_id) +
                    "</title>" + kStyle + "</head><body>";
  out += "<h1>Test report</h1><table>";
  out += "<tr><th>Run</th><td>" + HtmlEscape(run_id) + "</td></tr>";
  out += "<tr><th>Project</th><td>" + HtmlEscape(project_id) + "</td></tr>";
  out += "<tr><th>User</th><td>" + HtmlEscape(r.Text(2)) + "</td></tr>";
  out += "<tr><th>Browser</th><td>" + HtmlEscape(r.Text(3)) + "</td></tr>";
  out += "<tr><th>Started</th><td>" + LocalTimeText(started) + "</td></tr>";
  out += "<tr><th>Ended</th><td>" + (open ? std::string("still running") : LocalTimeText(ended)) + "</td></tr></table>";

  CStatement nodes(db,
                   "SELECT case_id, flow_id, node_id, played_at FROM report_nodes WHERE report_id = ? ORDER BY seq");
  nodes.Bind(report_id);
  int64_t last_case = -1, last_flow = -1;
  while (nodes.Next()) {
    int64_t case_id = nodes.Int(0), flow_id = nodes.Int(1), node_id = nodes.Int(2);
    if (case_id != last_case) {
      out += "<h2>Case " + HtmlEscape(NameOr(db, "SELECT name FROM cases WHERE id = ?", case_id)) + "</h2>";
      last_case = case_id;
      last_flow = -1;
    }
    if (flow_id != last_flow) {
      out += "<h3>Flow " + HtmlEscape(NameOr(db, "SELECT name FROM flows WHERE id = ?", flow_id)) + "</h3>";
      last_flow = flow_id;
    }
    out += "<h4>Node " + std::to_string(node_id) + ": " +
           HtmlEscape(NameOr(db, "SELECT m.name FROM nodes n JOIN modules m ON m.id = n.module_id WHERE n.id = ?",
                             node_id)) +
           (nodes.IsNull(3) ? std::string(" <span class=none>(not played)</span>") : std::string()) + "</h4>";

    // The latest result of each step of this node while the run was open.
    std::map<int64_t, SResult> results;
    CStatement s(db,
                 "SELECT step_id, status, shot FROM step_statuses WHERE node_id = ? AND recorded_at BETWEEN ? AND ? "
                 "ORDER BY recorded_at, id");
    s.Bind(node_id, started, ended);
    while (s.Next()) {
      SResult& res = results[s.Int(0)];
      res.status = s.Int(1);
      if (!s.Text(2).empty()) res.shot = s.Text(2);
    }
    CStatement c(db,
                 "SELECT step_id, value FROM check_values WHERE node_id = ? AND recorded_at BETWEEN ? AND ? "
                 "ORDER BY recorded_at, id");
    c.Bind(node_id, started, ended);
    while (c.Next()) results[c.Int(0)].actual = c.Text(1);

    out += "<table><tr><th>#</th><th>Step</th><th>Object</th><th>Parameters</th><th>Status</th>"
           "<th>Actual value</th><th>Screenshot</th></tr>";
    CStatement steps(db,
                     "SELECT s.id, s.method_zh, s.method_en, s.class, s.name, s.params FROM nodes n "
                     "JOIN steps s ON s.module_id = n.module_id WHERE n.id = ? ORDER BY s.position, s.id");
    steps.Bind(node_id);
    int index = 0;
    while (steps.Next()) {
      auto it = results.find(steps.Int(0));
      SResult res = it == results.end() ? SResult() : it->second;
      std::string link = SafeLink(res.shot);
      out += "<tr><td>" + std::to_string(++index) + "</td><td>" + HtmlEscape(steps.Text(1)) + " (" +
             HtmlEscape(steps.Text(2)) + ")</td><td>" + HtmlEscape(steps.Text(3)) + " " + HtmlEscape(steps.Text(4)) +
             "</td><td>" + HtmlEscape(steps.Text(5)) + "</td><td>" + StatusCell(res.status) + "</td><td>" +
             HtmlEscape(res.actual) + "</td><td>" +
             (link.empty() ? std::string() : "<a href=\"" + link + "\"><img src=\"" + link + "\" alt=screenshot></a>") +
             "</td></tr>";
    }
    out += "</table>";
  }
  out += "<p><a href=\"" + HtmlEscape(settings_.base_url) + "/report/\">All reports</a></p></body></html>";
  *html = std::move(out);
  return true;
}

std::string CReportService::RenderIndex() {
  CDatabase::CLease conn = db_.Lease();
  CReadTransaction transaction(*conn);
  std::string out = std::string("<!DOCTYPE html><html><head><meta charset=utf-8><title>Test reports</title>") +
                    kStyle + "</head><body><h1>Test reports</h1><table><tr><th>Started</th><th>Run</th>"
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
