#pragma once
// Test reports: a run's report is started with the run request, updated as each node
// has been played and ended with the run request again; the end answers with the
// address of the report page. The replies are flat JSON objects: "code" (0 on
// success), "msg", and for the end "url".
#include <cstdint>
#include <functional>
#include <string>

class CDatabase;
struct CServiceSettings;

// The page's address, with a report token that lets its bearer read it for a while.
std::string ReportPageUrl(const CServiceSettings& settings, int64_t report_id);
// A time (milliseconds since 1970) as local "YYYY-MM-DD HH:MM:SS".
std::string LocalTimeText(int64_t ms);

class CReportService {
 public:
  CReportService(CDatabase& db, const CServiceSettings& settings) : db_(db), settings_(settings) {}

  std::string Start(const std::string& request_text);
  std::string Update(const std::string& request_text);
  std::string End(const std::string& request_text);

  // Takes the next piece of a page; false stops the page (the client left).
  using Sink = std::function<bool(const std::string& piece)>;

  bool Exists(int64_t report_id);
  // The page of one report: its cases, flows and nodes with the status of every
  // step and the screenshots, written a node at a time, so that a report of any
  // size never sits in memory whole. False when there is no such report or the
  // sink stopped it.
  bool RenderPage(int64_t report_id, const Sink& write);
  // The same as one JSON object: {"run_id", "project_id", "ended", "nodes": [{"case_id",
  // "flow_id", "node_id", "module", "played", "steps": [{"text", "status" (absent when not
  // played), "actual"}]}]}.
  bool RenderJson(int64_t report_id, const Sink& write);
  // The latest reports, newest first.
  std::string RenderIndex();

 private:
  CDatabase& db_;
  const CServiceSettings& settings_;
};
