#pragma once
// CReportCommon: the test report of a run on the service. The report is started when a run
// begins (START_REPORT_URL), updated before each flow node is played (UPDATE_REPORT_URL) and
// ended when the run is over (STOP_REPORT_URL), whose reply names the finished report's page,
// which is then opened in the browser. Callers report only when the run configuration's
// view_result is not 0. Replies are {"code":…} objects at top level ({"code":…,"url":…} for
// the end); every failure is logged, never shown.
#include <string>

#include "platform/base/types.h"

#ifndef SW_SHOWNORMAL
#define SW_SHOWNORMAL 1
#endif

// The steps of a report: all of them, and those that passed (done, or check passed).
struct SReportSteps {
  int total = 0;
  int passed = 0;
};

class CReportCommon {
 public:
  // Posts the run request text as it is. FALSE when the service could not be reached, sent an
  // unreadable reply, or refused ("测试报告生成失败。" is logged).
  static BOOL ReportStart(const std::wstring& runRequest);
  // Posts the node about to be played; the user is the run configuration's. FALSE as above
  // ("测试报告更新失败。" on a refusal).
  static BOOL ReportUpdate(int projectId, const std::wstring& runId, int caseId, int flowId, int nodeId);
  // Posts the run request text and opens the finished report's page. FALSE when the service
  // could not be reached, sent an unreadable reply, or refused.
  static BOOL ReportEnd(const std::wstring& runRequest);
  // The same without opening the page: its address goes to *address (empty when the reply
  // names none).
  static BOOL ReportEnd(const std::wstring& runRequest, std::wstring* address);
  // Counts the steps of the report at `address` from its JSON form (the address with
  // format=json). FALSE when it cannot be fetched or read (logged).
  static BOOL CountReportSteps(const std::wstring& address, SReportSteps* steps);
  // Opens an http or https address in the user's browser, each program started with the
  // address as one argument, never through a shell; any other address is refused. First
  // xdg-open; when that cannot open it, as root the Chromium of Config.xml with the switches
  // our starts carry (without the sandbox, which Chromium refuses to run as root with),
  // otherwise the browser selected in Config.xml. Each start is watched for a few
  // seconds: a program that ends with a failure in that time has not opened the page.
  // Above 32 when the page is open (its opener ended well, or still runs); 2 when nothing
  // could open it, with what the last opener said (or why none started) in *failure; 5 for a
  // refused address (kRefusedAddress).
  static constexpr int kRefusedAddress = 5;
  static int OpenReport(const std::wstring& fileOrUrl, int showCommand, std::wstring* failure = nullptr);
  // The same for a process that runs as root or not.
  static int OpenReportAs(bool asRoot, const std::wstring& fileOrUrl, std::wstring* failure);
};
