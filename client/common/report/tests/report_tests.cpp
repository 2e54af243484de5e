// CReportCommon against a loopback report service, with stand-in browser programs that
// record the arguments they were started with.
#include "client/common/report/reportcommon.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/wide.h"

namespace {

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    folder_ = MakeTempFolder();
    // xdg-open is looked up on PATH: the test's own stands in for it.
    std::filesystem::create_directories(folder_ + "/bin");
    WriteArgumentRecorder(folder_ + "/bin/xdg-open", folder_ + "/xdg-open.args");
    WriteArgumentRecorder(folder_ + "/browser", folder_ + "/browser.args");
    oldPath_ = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (folder_ + "/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
    CRunConfig::FreeInstance();
  }

  // The report service, and Config.xml naming it and the stand-in browser.
  void Serve(const std::string& reply) {
    server_ = std::make_unique<CRawHttpServer>(
        [reply](const SRecordedRequest&) { return CRawHttpServer::Reply(200, reply); });
    WriteTestConfig(server_->Url(""), "path=\"/usr/bin/chromium\"", "path=\"" + folder_ + "/browser\"");
  }

  std::string folder_;
  std::string oldPath_;
  CTestLog log_;
  std::unique_ptr<CRawHttpServer> server_;
};

TEST_F(ReportTest, StartAndEndPostTheRunRequestAsItIs) {
  const std::wstring run = L"{\"project_id\":\"1\",\"run_id\":\"r1\",\"user_id\":\"2\",\"runcases\":[]}";
  Serve("{\"code\":0}");
  EXPECT_TRUE(CReportCommon::ReportStart(run));
  SRecordedRequest r = server_->Requests().at(0);
  EXPECT_EQ("/report/start", r.target);
  EXPECT_EQ("application/json", r.Header("Content-Type"));
  EXPECT_EQ(WideToUtf8(run), r.body);

  Serve("{\"code\":0,\"url\":\"http://127.0.0.1:1/report/r1?a=1&b=$(id);x\"}");
  EXPECT_TRUE(CReportCommon::ReportEnd(run));
  EXPECT_EQ("/report/end", server_->Requests().at(0).target);
  EXPECT_EQ("1\nhttp://127.0.0.1:1/report/r1?a=1&b=$(id);x\n", AwaitFile(folder_ + "/xdg-open.args"));
}

TEST_F(ReportTest, UpdateWritesEachNumberAsAString) {
  CRunConfig::GetInstance()->SetUserId(L"u\"9");
  Serve("{\"code\":0}");
  EXPECT_TRUE(CReportCommon::ReportUpdate(12, L"run-1", 3, 4, 5));
  SRecordedRequest r = server_->Requests().at(0);
  EXPECT_EQ("/report/update", r.target);
  EXPECT_EQ(
      "{\"project_id\": \"12\",\"run_id\": \"run-1\",\"user_id\":\"u\\\"9\",\"case_id\":\"3\",\"flow_id\":\"4\","
      "\"node_id\":\"5\"}",
      r.body);
}

TEST_F(ReportTest, RefusalsUnreadableRepliesAndAnUnreachableServiceFail) {
  Serve("{\"code\":2,\"msg\":\"no run\"}");
  EXPECT_FALSE(CReportCommon::ReportStart(L"{}"));
  EXPECT_FALSE(CReportCommon::ReportEnd(L"{}"));
  EXPECT_EQ(2, log_.Count("测试报告生成失败。"));
  EXPECT_FALSE(CReportCommon::ReportUpdate(1, L"r", 1, 1, 1));
  EXPECT_EQ(1, log_.Count("测试报告更新失败。"));

  Serve("<html>busy</html>");
  EXPECT_FALSE(CReportCommon::ReportEnd(L"{}"));
  WriteTestConfig("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  EXPECT_FALSE(CReportCommon::ReportEnd(L"{}"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/xdg-open.args"));
}

TEST_F(ReportTest, OpenReportStartsOnlyWebAddresses) {
  Serve("{}");
  for (const wchar_t* address : {L"file:///etc/passwd", L"javascript:alert(1)", L"-version", L"/tmp/report.html",
                                 L"httpx://host/", L"http:/host"}) {
    SCOPED_TRACE(WideToUtf8(address));
    EXPECT_EQ(5, CReportCommon::OpenReport(address, SW_SHOWNORMAL));
  }
  EXPECT_GT(CReportCommon::OpenReport(L"HTTPS://127.0.0.1/r", SW_SHOWNORMAL), 32);
  EXPECT_EQ("1\nHTTPS://127.0.0.1/r\n", AwaitFile(folder_ + "/xdg-open.args"));
}

TEST_F(ReportTest, WithoutXdgOpenTheConfiguredBrowserOpensTheAddress) {
  Serve("{}");
  std::filesystem::remove(folder_ + "/bin/xdg-open");
  EXPECT_GT(CReportCommon::OpenReport(L"http://127.0.0.1/r 1", SW_SHOWNORMAL), 32);
  EXPECT_EQ("1\nhttp://127.0.0.1/r 1\n", AwaitFile(folder_ + "/browser.args"));

  std::filesystem::remove(folder_ + "/browser");
  EXPECT_EQ(2, CReportCommon::OpenReport(L"http://127.0.0.1/r", SW_SHOWNORMAL));
}

}  // namespace
