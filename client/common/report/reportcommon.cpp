#include "client/common/report/reportcommon.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/file/programstart.h"
#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/runningstatus.h"
#include "client/common/text/hashmap.h"
#include "platform/base/wide.h"
#include "platform/mshtml/common/chromium_switches.h"

namespace {

const int kStarted = 42;                        // above 32: a program was started
const int kNotStarted = 2;                      // no program could be started
const int kOpenerWatchMs = 3000;                // an opener that fails does so within this time
const wchar_t kChromiumName[] = L"chrome.exe";  // its entry among Config.xml's browsers

// The last few lines a program wrote, for a person to read.
std::string LastLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from < output.size()) {
    size_t end = output.find('\n', from);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(from, end - from);
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line.substr(0, 300));
    from = end + 1;
  }
  if (lines.empty()) return "it ended with a failure";
  std::string text;
  for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i)
    text += (text.empty() ? "" : "\n") + lines[i];
  return text;
}

// Posts a report request and reads the top-level code of its reply. TRUE with the parsed
// reply for code 0; a refusal logs `refusal`.
BOOL PostReport(const std::wstring& url, const std::wstring& body, const wchar_t* refusal, Json::Value* root) {
  std::wstring text;
  BOOL sent = CInterfManager::GetInstance()->PostJsonData(url, body, text);
  VL_LOG_INFO(text);
  int code = 0;
  if (!sent || !ParseJsonText(text, root) || !root->isObject() || !ReadJsonCode(*root, &code)) return FALSE;
  if (code != 0) {
    VL_LOG_ERROR(refusal);
    return FALSE;
  }
  return TRUE;
}

bool IsWebAddress(const std::string& url) {
  std::string scheme;
  for (char c : url.substr(0, url.find(':'))) scheme += static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https") &&
         url.compare(scheme.size(), 3, "://") == 0;
}

}  // namespace

BOOL CReportCommon::ReportStart(const std::wstring& runRequest) {
  VL_LOG_ENTER();
  VL_LOG_INFO(runRequest);
  Json::Value root;
  return PostReport(CConfig::GetInstance()->GetStartReportUrl(), runRequest, L"测试报告生成失败。", &root);
}

BOOL CReportCommon::ReportUpdate(int projectId, const std::wstring& runId, int caseId, int flowId, int nodeId) {
  VL_LOG_ENTER();
  std::string body = "{\"project_id\": \"" + std::to_string(projectId) + "\",\"run_id\": " + JsonQuote(runId) +
                     ",\"user_id\":" + JsonQuote(CRunConfig::GetInstance()->GetUserId()) + ",\"case_id\":\"" +
                     std::to_string(caseId) + "\",\"flow_id\":\"" + std::to_string(flowId) + "\",\"node_id\":\"" +
                     std::to_string(nodeId) + "\"}";
  Json::Value root;
  return PostReport(CConfig::GetInstance()->GetUpdateReportUrl(), Utf8ToWide(body), L"测试报告更新失败。", &root);
}

BOOL CReportCommon::ReportEnd(const std::wstring& runRequest) {
  std::wstring address;
  if (!ReportEnd(runRequest, &address)) return FALSE;
  if (!address.empty()) OpenReport(address, SW_SHOWNORMAL);
  return TRUE;
}

BOOL CReportCommon::ReportEnd(const std::wstring& runRequest, std::wstring* address) {
  VL_LOG_ENTER();
  VL_LOG_INFO(runRequest);
  address->clear();
  Json::Value root;
  if (!PostReport(CConfig::GetInstance()->GetStopReportUrl(), runRequest, L"测试报告生成失败。", &root)) return FALSE;
  if (root["url"].isString())
    *address = Utf8ToWide(root["url"].asString());
  else
    VL_LOG_ERROR(L"the ended report has no address.");
  return TRUE;
}

BOOL CReportCommon::CountReportSteps(const std::wstring& address, SReportSteps* steps) {
  const std::wstring url = address + (address.find(L'?') == std::wstring::npos ? L"?" : L"&") + L"format=json";
  std::wstring text;
  Json::Value root;
  if (!CHttpClient().Get(url, text) || !ParseJsonText(text, &root) || !root.isObject() || !root["nodes"].isArray()) {
    VL_LOG_ERROR(L"the report's steps cannot be read from " + url);
    return FALSE;
  }
  *steps = SReportSteps();
  for (const Json::Value& node : root["nodes"]) {
    if (!node.isObject() || !node["steps"].isArray()) continue;
    for (const Json::Value& step : node["steps"]) {
      ++steps->total;
      const Json::Value& status = step.isObject() ? step["status"] : Json::Value();
      EStepStatus read;
      if (status.isInt() && ReadStepStatus(status.asInt(), &read) && StepStatusPassed(read)) ++steps->passed;
    }
  }
  return TRUE;
}

int CReportCommon::OpenReport(const std::wstring& fileOrUrl, int /*showCommand*/, std::wstring* failure) {
  return OpenReportAs(geteuid() == 0, fileOrUrl, failure);
}

int CReportCommon::OpenReportAs(bool asRoot, const std::wstring& fileOrUrl, std::wstring* failure) {
  VL_LOG_ENTER();
  std::wstring said;
  if (!failure) failure = &said;
  failure->clear();
  const std::string url = WideToUtf8(fileOrUrl);
  if (!IsWebAddress(url)) {
    VL_LOG_ERROR(L"only http and https addresses are opened: " + fileOrUrl);
    *failure = L"only http and https addresses are opened";
    return kRefusedAddress;
  }
  std::vector<std::vector<std::string>> openers;
  std::wstring runtime, runtimePath;
  CHashMap browsers;
  const BOOL configured = CConfig::GetInstance()->GetBrowsers(runtime, browsers);
  const std::string chromium = configured ? WideToUtf8(browsers.GetValue(kChromiumName)) : std::string();
  // The system's opener first. As root, the browser it starts mostly refuses to run (Chromium
  // without its sandbox): then the configured Chromium, with the switches our starts carry.
  openers.push_back({"xdg-open", url});
  if (asRoot && !chromium.empty()) {
    std::vector<std::string> argv = {chromium};
    for (std::string& s : ChromiumLinuxSwitches()) argv.push_back(std::move(s));
    if (std::find(argv.begin(), argv.end(), "--no-sandbox") == argv.end()) argv.push_back("--no-sandbox");
    argv.insert(argv.end(), {"--new-window", "--", url});
    openers.push_back(std::move(argv));
  } else {
    runtimePath = configured ? browsers.GetValue(runtime) : std::wstring();
    if (!runtimePath.empty()) openers.push_back({WideToUtf8(runtimePath), url});
  }
  for (size_t i = 0; i < openers.size(); ++i) {
    const std::string& program = openers[i][0];
    const SWatchedStart start = StartProgramWatched(openers[i], program == "xdg-open", kOpenerWatchMs);
    if (start.outcome == SWatchedStart::kRunning || start.outcome == SWatchedStart::kEndedWell) {
      failure->clear();
      return kStarted;
    }
    *failure = start.outcome == SWatchedStart::kNotStarted ? Utf8ToWide(program + ": cannot be started")
                                                           : Utf8ToWide(program + ": " + LastLines(start.output));
    VL_LOG_ERROR(L"the page " + fileOrUrl + L" was not opened: " + *failure);
  }
  return kNotStarted;
}
