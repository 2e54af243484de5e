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
    m_folder = MakeTempFolder();
    // xdg-open is looked up on PATH: the test's own stands in for it.
    std::filesystem::create_directories(m_folder + "/bin");
    WriteArgumentRecorder(m_folder + "/bin/xdg-open", m_folder + "/xdg-open.args");
    WriteArgumentRecorder(m_folder + "/browser", m_folder + "/browser.args");
    m_oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (m_folder + "/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", m_oldPath.c_str(), 1);
    std::filesystem::remove_all(m_folder);
    CRunConfig::FreeInstance();
  }

  // The report service, and Config.xml naming it and the stand-in browser.
  void Serve(const std::string& reply) {
    m_server = std::make_unique<CRawHttpServer>(
        [reply](const SRecordedRequest&) { return CRawHttpServer::Reply(200, reply); });
    WriteTestConfig(m_server->Url(""), "path=\"/usr/bin/chromium\"", "path=\"" + m_folder + "/browser\"");
  }

  std::string m_folder;
  std::string m_oldPath;
  CTestLog m_log;
  std::unique_ptr<CRawHttpServer> m_server;
};

TEST_F(ReportTest, StartAndEndPostTheRunRequestAsItIs) {
  const std::wstring run = L"{\"project_id\":\"1\",\"run_id\":\"r1\",\"user_id\":\"2\",\"runcases\":[]}";
  Serve("{\"code\":0}");
  EXPECT_TRUE(CReportCommon::ReportStart(run));
  SRecordedRequest r = m_server->Requests().at(0);
  EXPECT_EQ("/report/start", r.target);
  EXPECT_EQ("application/json", r.Header("Content-Type"));
  EXPECT_EQ(WideToUtf8(run), r.body);

  Serve("{\"code\":0,\"url\":\"http://127.0.0.1:1/report/r1?a=1&b=$(id);x\"}");
  EXPECT_TRUE(CReportCommon::ReportEnd(run));
  EXPECT_EQ("/report/end", m_server->Requests().at(0).target);
  EXPECT_EQ("1\nhttp://127.0.0.1:1/report/r1?a=1&b=$(id);x\n", AwaitFile(m_folder + "/xdg-open.args"));
}

TEST_F(ReportTest, UpdateWritesEachNumberAsAString) {
  CRunConfig::GetInstance()->SetUserId(L"u\"9");
  Serve("{\"code\":0}");
  EXPECT_TRUE(CReportCommon::ReportUpdate(12, L"run-1", 3, 4, 5));
  SRecordedRequest r = m_server->Requests().at(0);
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
  EXPECT_EQ(2, m_log.Count("测试报告生成失败。"));
  EXPECT_FALSE(CReportCommon::ReportUpdate(1, L"r", 1, 1, 1));
  EXPECT_EQ(1, m_log.Count("测试报告更新失败。"));

  Serve("<html>busy</html>");
  EXPECT_FALSE(CReportCommon::ReportEnd(L"{}"));
  WriteTestConfig("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  EXPECT_FALSE(CReportCommon::ReportEnd(L"{}"));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/xdg-open.args"));
}

TEST_F(ReportTest, OpenReportStartsOnlyWebAddresses) {
  Serve("{}");
  for (const wchar_t* address : {L"file:///etc/passwd", L"javascript:alert(1)", L"-version", L"/tmp/report.html",
                                 L"httpx://host/", L"http:/host"}) {
    SCOPED_TRACE(WideToUtf8(address));
    EXPECT_EQ(5, CReportCommon::OpenReport(address, SW_SHOWNORMAL));
  }
  EXPECT_GT(CReportCommon::OpenReport(L"HTTPS://127.0.0.1/r", SW_SHOWNORMAL), 32);
  EXPECT_EQ("1\nHTTPS://127.0.0.1/r\n", AwaitFile(m_folder + "/xdg-open.args"));
}

TEST_F(ReportTest, WithoutXdgOpenTheConfiguredBrowserOpensTheAddress) {
  Serve("{}");
  std::filesystem::remove(m_folder + "/bin/xdg-open");
  EXPECT_GT(CReportCommon::OpenReport(L"http://127.0.0.1/r 1", SW_SHOWNORMAL), 32);
  EXPECT_EQ("1\nhttp://127.0.0.1/r 1\n", AwaitFile(m_folder + "/browser.args"));

  std::filesystem::remove(m_folder + "/browser");
  EXPECT_EQ(2, CReportCommon::OpenReport(L"http://127.0.0.1/r", SW_SHOWNORMAL));
}

}  // namespace
