#include "client/common/usageevent/usageevent.h"

#include <ctime>

#include "client/common/config/config.h"
#include "client/common/interfmanager/httptransfer.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"

void ReportUsageEvent(const std::wstring& eventId, const std::wstring& eventInfo) {
  CLogReportGuard noReports;  // a line logged while reporting is never reported in turn
  try {
    CConfig* config = CConfig::GetInstance();
    std::string body =
        MakeUsageEventBody(config->GetLoginMobile(), CLog::GetModuleTag(), eventId, eventInfo, GetEventTime());
    PostFormText(config->GetStatisticsUrl(), body);
  } catch (...) {
    // Reporting never disturbs the caller.
  }
}

long long GetEventTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  struct tm t = {};
  t.tm_year = now.wYear - 1900;
  t.tm_mon = now.wMonth - 1;
  t.tm_mday = now.wDay;
  t.tm_hour = now.wHour;
  t.tm_min = now.wMinute;
  t.tm_sec = now.wSecond;
  t.tm_isdst = 0;
  return static_cast<long long>(mktime(&t));
}

std::string MakeUsageEventBody(const std::wstring& account, const std::wstring& moduleId, const std::wstring& eventId,
                               const std::wstring& eventInfo, long long eventTime) {
  return CJsonObjectText()
      .Add("vl_id", account)
      .Add("module_id", moduleId)
      .Add("event_id", eventId)
      .Add("event_info", eventInfo)
      .Add("event_cost", "0")
      .AddNumberText("event_time", static_cast<int32_t>(static_cast<uint32_t>(eventTime)))
      .Text();
}

void PostFormText(const std::wstring& url, const std::string& utf8Body) {
  SHttpExchange exchange;
  exchange.method = "POST";
  exchange.url = WideToUtf8(url);
  exchange.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept:   */*"};
  exchange.body = utf8Body;
  SHttpSessionOptions options;
  options.connectTimeoutMs = 6000;
  options.connectRetries = 2;
  options.sendTimeoutMs = 6000;
  options.receiveTimeoutMs = 6000;
  options.backoffMs = 500;
  PerformHttpExchange(exchange, options);
}

namespace {

// Links of vl_usageevent pull this in by name (see CMakeLists.txt), so a module's log writer
// hands its lines on from the moment the module is loaded.
int InstallIntoTheLogWriter() {
  CLog::SetUsageEventReporter(&ReportUsageEvent);
  return 1;
}

}  // namespace

extern "C" {
extern const int vl_usage_event_reporter_installed;
const int vl_usage_event_reporter_installed = InstallIntoTheLogWriter();
}
