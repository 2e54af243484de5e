#include "client/web/lumbrel/tools/runrequest.h"

#include <json/json.h>

#include <chrono>
#include <memory>
#include <sstream>

#include "client/common/interfmanager/intercommon.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"

namespace {

// Ids of the service are decimal numbers; a run request carries case, flow and node ids
// as JSON numbers.
bool ToNumber(const std::wstring& id, Json::Int64* out) {
  if (id.empty() || id.size() > 18 || id.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
  *out = std::stoll(id);
  return true;
}

std::string RequestId() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

BOOL BuildCaseRunRequest(const std::wstring& projectId, const std::wstring& runId, const std::wstring& userId,
                         const std::wstring& caseId, std::string* request, std::string* error) {
  Json::Value root(Json::objectValue);
  root["project_id"] = WideToUtf8(projectId);
  root["run_id"] = WideToUtf8(runId);
  root["user_id"] = WideToUtf8(userId);
  root["request_id"] = RequestId();
  Json::Value testCase(Json::objectValue);
  Json::Int64 number = 0;
  if (!ToNumber(caseId, &number)) {
    *error = "the case id is no number: " + WideToUtf8(caseId);
    return FALSE;
  }
  testCase["testcase"] = number;
  testCase["testflows"] = Json::Value(Json::arrayValue);
  std::vector<std::wstring> flows;
  if (!GetCaseFlowIds(caseId, flows)) {
    *error = "the service does not list the flows of case " + WideToUtf8(caseId);
    return FALSE;
  }
  for (const std::wstring& flow : flows) {
    Json::Value entry(Json::objectValue);
    std::vector<std::wstring> nodes;
    if (!ToNumber(flow, &number) || !GetFlowNodeIds(flow, nodes)) {
      *error = "the service does not list the nodes of flow " + WideToUtf8(flow);
      return FALSE;
    }
    entry["testflow"] = number;
    entry["testnodes"] = Json::Value(Json::arrayValue);
    for (const std::wstring& node : nodes) {
      if (!ToNumber(node, &number)) {
        *error = "the service names a node id that is no number: " + WideToUtf8(node);
        return FALSE;
      }
      entry["testnodes"].append(number);
    }
    testCase["testflows"].append(entry);
  }
  root["runcases"].append(testCase);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  *request = Json::writeString(writer, root);
  return TRUE;
}

BOOL ReadReportSteps(const std::string& reportJson, std::vector<ReportStep>* steps) {
  Json::Value root;
  if (!ParseJsonObject(reportJson, &root) || !root["nodes"].isArray()) return FALSE;
  for (const Json::Value& node : root["nodes"]) {
    std::string nodeName = node["node_id"].asString() + " " + node["module"].asString();
    for (const Json::Value& step : node["steps"]) {
      ReportStep row;
      row.node = nodeName;
      row.step = step["text"].asString();
      row.status = step["status"].isInt() ? step["status"].asInt() : -1;
      steps->push_back(row);
    }
  }
  return TRUE;
}

const char* StepStatusName(int number) {
  EStepStatus status;
  if (!ReadStepStatus(number, &status)) return "not played";
  switch (status) {
    case EStepStatus::Started: return "running";
    case EStepStatus::Done: return "done";
    case EStepStatus::Passed: return "check passed";
    case EStepStatus::Failed: return "failed";
  }
  return "not played";
}
