// The reports list as the service sends it: entries without an address are left out, a
// refusal's list is still read, an unreadable reply lists nothing.
#include <gtest/gtest.h>

#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/frame/testreportdlg.h"

namespace {

std::vector<ReportEntry> ReportsFrom(const std::string& reply, std::string* request) {
  ClearProxyEnvironment();
  CRawHttpServer service([&](const SRecordedRequest&) { return CRawHttpServer::Reply(200, reply); });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(service.Port()));
  std::vector<ReportEntry> reports;
  GetTestReports(L"1", L"7\"", 10, &reports);
  if (request && !service.Requests().empty()) *request = service.Requests()[0].body;
  return reports;
}

TEST(TestReports, OnlyEntriesWithAnAddressInTheServicesOrder) {
  std::string request;
  auto reports = ReportsFrom(
      "{\"head\":{\"code\":0},\"body\":{\"report\":[{\"project_name\":\"demo\",\"report_url\":\"http://h/r/1\","
      "\"create_time\":\"t1\"},{\"project_name\":\"no "
      "address\"},{\"report_url\":\"http://h/r/3\",\"project_name\":null}]}}",
      &request);
  ASSERT_EQ(2u, reports.size());
  EXPECT_EQ(L"demo", reports[0].projectName);
  EXPECT_EQ(L"t1", reports[0].createTime);
  EXPECT_EQ(L"http://h/r/3", reports[1].reportUrl);
  EXPECT_EQ(L"", reports[1].projectName);
  EXPECT_NE(std::string::npos, request.find("\"GET_TEST_REPORTS\"")) << request;
  EXPECT_NE(std::string::npos, request.find("\"user_id\":\"7\\\"\"")) << request;  // escaped
  EXPECT_NE(std::string::npos, request.find("\"report_nums\":10")) << request;

  EXPECT_EQ(1u, ReportsFrom("{\"head\":{\"code\":5,\"msg\":\"busy\"},\"body\":{\"report\":[{\"report_url\":\"u\"}]}}",
                            nullptr)
                    .size());
  EXPECT_TRUE(ReportsFrom("<html>", nullptr).empty());
}

}  // namespace
