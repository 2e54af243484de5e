// CReportCommon against a loopback report service, with stand-in browser programs that
// record the arguments they were started with.
#include "client/common/report/reportcommon.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/report/openpage.h"
#include "platform/base/wide.h"
#include "platform/ui/msgbox.h"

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

  // The arguments the system's opener was started with.
  std::string OpenerArguments() { return AwaitFile(m_folder + "/xdg-open.args"); }
  // A program at `path` that writes `said` to its error output and ends with `status`.
  static void WriteFailingProgram(const std::string& path, const std::string& said, int status) {
    WriteWholeFile(path, "#!/bin/sh\nprintf '%s\\n' '" + said + "' >&2\nexit " + std::to_string(status) + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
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
  const std::string opened = OpenerArguments();
  EXPECT_EQ("\nhttp://127.0.0.1:1/report/r1?a=1&b=$(id);x\n", opened.substr(opened.rfind('\n', opened.size() - 2)));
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
    for (bool root : {false, true}) EXPECT_EQ(5, CReportCommon::OpenReportAs(root, address, nullptr));
  }
  EXPECT_GT(CReportCommon::OpenReportAs(false, L"HTTPS://127.0.0.1/r", nullptr), 32);
  EXPECT_EQ("1\nHTTPS://127.0.0.1/r\n", AwaitFile(m_folder + "/xdg-open.args"));
  EXPECT_FALSE(std::filesystem::exists(m_folder + "/browser.args"));
}

// Chromium refuses to run as root with its sandbox, and the system's opener then fails: as
// root the configured Chromium is started next, with the switches our starts carry, the
// address last, after "--".
TEST_F(ReportTest, AsRootTheConfiguredChromiumOpensTheAddressWithoutItsSandbox) {
  Serve("{}");
  WriteFailingProgram(m_folder + "/bin/xdg-open", "Running as root without --no-sandbox is not supported.", 4);
  EXPECT_GT(CReportCommon::OpenReportAs(true, L"http://127.0.0.1/r?a=1&b=2", nullptr), 32);
  const std::string args = AwaitFile(m_folder + "/browser.args");
  for (const char* line :
       {"\n--no-sandbox\n", "\n--no-first-run\n", "\n--new-window\n--\nhttp://127.0.0.1/r?a=1&b=2\n"})
    EXPECT_NE(std::string::npos, args.find(line)) << line << " in " << args;
}

// An opener that ends with a failure has not opened the page: what it said comes back (the
// last opener's), and the user is shown it. One that still runs after the watch has.
TEST_F(ReportTest, AnOpenerThatFailsIsNoSuccessAndWhatItSaidIsShown) {
  Serve("{}");
  const std::string refusal = "Running as root without --no-sandbox is not supported.";
  WriteFailingProgram(m_folder + "/bin/xdg-open", "xdg-open: no method available for opening it", 4);
  const struct {
    bool root;
    bool browserFails;
    int expected;
    const char* said;  // what the failure holds
  } cases[] = {
      {true, true, 2, "/browser: line one\n"},
      {false, true, 2, "/browser: line one\n"},
      {false, false, 42, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.root) + std::to_string(c.browserFails));
    std::filesystem::remove(m_folder + "/browser.args");
    if (c.browserFails)
      WriteFailingProgram(m_folder + "/browser", "line one\n" + refusal, 1);
    else
      WriteArgumentRecorder(m_folder + "/browser", m_folder + "/browser.args");
    std::wstring failure = L"old";
    EXPECT_EQ(c.expected, CReportCommon::OpenReportAs(c.root, L"http://127.0.0.1/r", &failure));
    if (c.expected == 2) {
      EXPECT_NE(std::wstring::npos, failure.find(Utf8ToWide(c.said))) << WideToUtf8(failure);
    } else {
      EXPECT_EQ(L"", failure);
    }
    if (c.browserFails) {
      EXPECT_NE(std::wstring::npos, failure.find(Utf8ToWide(refusal)));
    }
  }
  // Shown to the user: the address and what the browser said.
  std::vector<std::wstring> boxes;
  MessageBoxAnswerer previous = SetMessageBoxAnswerer([&boxes](const MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  WriteFailingProgram(m_folder + "/browser", refusal, 1);
  if (geteuid() != 0) WriteFailingProgram(m_folder + "/bin/xdg-open", refusal, 4);
  EXPECT_FALSE(OpenPageOrTell(nullptr, L"http://127.0.0.1/r"));
  WriteArgumentRecorder(m_folder + "/browser", m_folder + "/browser.args");
  WriteArgumentRecorder(m_folder + "/bin/xdg-open", m_folder + "/xdg-open.args");
  EXPECT_TRUE(OpenPageOrTell(nullptr, L"http://127.0.0.1/r"));
  SetMessageBoxAnswerer(previous);
  ASSERT_EQ(1u, boxes.size());
  EXPECT_NE(std::wstring::npos, boxes[0].find(L"http://127.0.0.1/r"));
  EXPECT_NE(std::wstring::npos, boxes[0].find(Utf8ToWide(refusal)));
}

TEST_F(ReportTest, AnOpenerStillRunningAfterTheWatchHasOpenedThePage) {
  Serve("{}");
  WriteWholeFile(m_folder + "/browser", "#!/bin/sh\nexec /bin/sleep 8\n");
  std::filesystem::permissions(m_folder + "/browser", std::filesystem::perms::owner_all);
  const auto start = std::chrono::steady_clock::now();
  std::wstring failure;
  EXPECT_EQ(42, CReportCommon::OpenReportAs(true, L"http://127.0.0.1/r", &failure)) << WideToUtf8(failure);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(7));
}

TEST_F(ReportTest, WithoutXdgOpenTheConfiguredBrowserOpensTheAddress) {
  Serve("{}");
  std::filesystem::remove(m_folder + "/bin/xdg-open");
  EXPECT_GT(CReportCommon::OpenReportAs(false, L"http://127.0.0.1/r 1", nullptr), 32);
  EXPECT_EQ("1\nhttp://127.0.0.1/r 1\n", AwaitFile(m_folder + "/browser.args"));

  std::filesystem::remove(m_folder + "/browser");
  std::wstring failure;
  EXPECT_EQ(2, CReportCommon::OpenReportAs(false, L"http://127.0.0.1/r", &failure));
  EXPECT_NE(std::wstring::npos, failure.find(L"cannot be started")) << WideToUtf8(failure);
}

}  // namespace
