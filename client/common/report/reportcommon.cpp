#include "client/common/report/reportcommon.h"

#include <cctype>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/file/programstart.h"
#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/runningstatus.h"
#include "platform/base/wide.h"

namespace {

const int kStarted = 42;        // above 32: a program was started
const int kNotStarted = 2;      // no program could be started
const int kRefusedAddress = 5;  // not an http or https address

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

int CReportCommon::OpenReport(const std::wstring& fileOrUrl, int showCommand) {
  VL_LOG_ENTER();
  const std::string url = WideToUtf8(fileOrUrl);
  if (!IsWebAddress(url)) {
    VL_LOG_ERROR(L"only http and https addresses are opened: " + fileOrUrl);
    return kRefusedAddress;
  }
  if (StartProgramDetached({"xdg-open", url}, TRUE)) return kStarted;
  std::wstring name, path;
  if (CConfig::GetInstance()->GetRuntimeBrowser(name, path) && !path.empty() &&
      StartProgramDetached({WideToUtf8(path), url}, FALSE))
    return kStarted;
  VL_LOG_ERROR(L"no browser could be started for " + fileOrUrl);
  return kNotStarted;
}
