#include "client/ide/vantrel/run/runrequest.h"

#include <json/value.h>
#include <json/writer.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>
#include <set>

#include "client/common/config/config.h"
#include "client/common/interfmanager/intercommon.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

// The leading decimal digits of an id as a number (0 when it has none), as ids are written
// without quotes.
Json::Value IdNumber(const std::wstring& id) {
  Json::UInt64 value = 0;
  for (wchar_t c : id) {
    if (c < L'0' || c > L'9') break;
    value = value * 10 + static_cast<Json::UInt64>(c - L'0');
  }
  return Json::Value(value);
}

}  // namespace

std::wstring NewRequestId() {
  static std::mutex lock;
  static std::mt19937 random{std::random_device{}()};
  static std::string lastTime;           // the time part of the last id
  static std::set<unsigned> usedInTime;  // random parts already given with it
  std::lock_guard<std::mutex> guard(lock);
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  int millis =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char time[32];
  std::snprintf(time, sizeof time, "%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  if (lastTime != time) {
    lastTime = time;
    usedInTime.clear();
  }
  unsigned value;
  do value = static_cast<unsigned>(random() % 100000);
  while (!usedInTime.insert(value).second);
  char id[40];
  std::snprintf(id, sizeof id, "%s%05u", time, value);
  return Utf8ToWide(id);
}

std::string BuildRunRequest(const std::wstring& projectId, const std::wstring& runId, const std::wstring& userId,
                            const std::wstring& requestId, const std::wstring* browser,
                            const std::vector<SCaseRun>& cases) {
  Json::Value request(Json::objectValue);
  request["project_id"] = WideToUtf8(projectId);
  request["run_id"] = WideToUtf8(runId);
  request["user_id"] = WideToUtf8(userId);
  request["request_id"] = WideToUtf8(requestId);
  if (browser) request["env"]["browser"] = WideToUtf8(*browser);
  Json::Value& caseList = request["runcases"] = Json::Value(Json::arrayValue);
  for (const SCaseRun& run : cases) {
    Json::Value entry(Json::objectValue);
    entry["testcase"] = IdNumber(run.caseId);
    Json::Value& flows = entry["testflows"] = Json::Value(Json::arrayValue);
    for (const SFlowRun& flow : run.flows) {
      Json::Value flowEntry(Json::objectValue);
      flowEntry["testflow"] = IdNumber(flow.flowId);
      Json::Value& nodes = flowEntry["testnodes"] = Json::Value(Json::arrayValue);
      for (const std::wstring& node : flow.nodeIds) nodes.append(IdNumber(node));
      flows.append(flowEntry);
    }
    caseList.append(entry);
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, request);
}

BOOL CollectCaseRun(const std::wstring& caseId, SCaseRun* run) {
  run->caseId = caseId;
  run->flows.clear();
  std::vector<std::wstring> flowIds;
  if (!GetCaseFlowIds(caseId, flowIds)) return FALSE;
  for (const std::wstring& flowId : flowIds) {
    SFlowRun flow{flowId, {}};
    if (!GetFlowNodeIds(flowId, flow.nodeIds)) return FALSE;
    run->flows.push_back(std::move(flow));
  }
  return TRUE;
}

void ShowRunWarning(UINT textId, const std::wstring& value, UINT icon) {
  std::wstring text = AfxLoadString(textId);
  const size_t at = text.find(L"%s");
  if (at != std::wstring::npos) text.replace(at, 2, value);
  AfxMessageBox(text, MB_OK | icon);
}

bool IsDecimalId(const std::wstring& id) {
  return !id.empty() && id.find_first_not_of(L"0123456789") == std::wstring::npos;
}

namespace {

// An id that is no decimal number is shown and nothing runs.
bool AllIdsDecimal(const SCaseRun& run) {
  std::vector<const std::wstring*> ids = {&run.caseId};
  for (const SFlowRun& flow : run.flows) {
    ids.push_back(&flow.flowId);
    for (const std::wstring& node : flow.nodeIds) ids.push_back(&node);
  }
  for (const std::wstring* id : ids) {
    if (IsDecimalId(*id)) continue;
    ShowRunWarning(kIdNotANumber, *id);
    return false;
  }
  return true;
}

}  // namespace

std::wstring BuildIdeRunRequest(const std::wstring& projectId, const std::wstring& userId, const SCaseRun& run) {
  if (!AllIdsDecimal(run)) return std::wstring();
  const std::wstring requestId = NewRequestId();
  std::wstring browser, path;
  CConfig::GetInstance()->GetRuntimeBrowser(browser, path);
  return Utf8ToWide(BuildRunRequest(projectId, requestId, userId, requestId, &browser, {run}));
}
