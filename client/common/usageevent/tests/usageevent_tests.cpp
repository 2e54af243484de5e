// The usage-event reporter as linked into a module: log lines of this test program reach a
// loopback statistics server through the log writer's hand-off.
#include "client/common/usageevent/usageevent.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/common/config/config.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/log/log.h"
#include "platform/base/wide.h"

namespace {

class UsageEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    CLog::SetModuleTag(L"Ferrund");
  }
  void Serve(const std::string& account) {
    m_server =
        std::make_unique<CRawHttpServer>([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "ok"); });
    WriteTestConfig(m_server->Url(""), "<LOGIN mobile=\"\"/>", "<LOGIN mobile=\"" + account + "\"/>");
  }
  Json::Value EventBody(size_t index) {
    Json::Value body;
    EXPECT_TRUE(ParseJsonText(Utf8ToWide(m_server->Requests().at(index).body), &body));
    return body;
  }

  CTestLog m_log;
  std::unique_ptr<CRawHttpServer> m_server;
};

TEST_F(UsageEventTest, FatalErrorAndWarnLinesPostOneEventEachOtherLevelsNone) {
  Serve("13800000000");
  VL_LOG_INFO(L"info");
  VL_LOG_DEBUG(L"debug");
  VL_LOG_TRACE(L"trace");
  EXPECT_EQ(0u, m_server->Requests().size());

  const long long before = GetEventTime();
  VL_LOG_ERROR(L"GetChromeWnd \"failed\" \\ 100%s");
  VL_LOG_WARN(L"slow");
  VL_LOG_FATAL(L"gone");
  ASSERT_EQ(3u, m_server->Requests().size());

  SRecordedRequest r = m_server->Requests()[0];
  EXPECT_EQ("/statistics", r.target);
  EXPECT_EQ("application/x-www-form-urlencoded", r.Header("Content-Type"));
  Json::Value error = EventBody(0);
  EXPECT_EQ((std::vector<std::string>{"event_cost", "event_id", "event_info", "event_time", "module_id", "vl_id"}),
            error.getMemberNames());
  EXPECT_EQ("13800000000", error["vl_id"].asString());
  EXPECT_EQ("Ferrund", error["module_id"].asString());
  EXPECT_EQ("ERROR", error["event_id"].asString());
  const std::string info = error["event_info"].asString();
  EXPECT_EQ(0u, info.find("(usageevent_tests.cpp(")) << info;
  EXPECT_NE(std::string::npos, info.find(")) \xEF\xBC\x9A"
                                         "GetChromeWnd \"failed\" \\ 100%s"))
      << info;
  EXPECT_EQ("0", error["event_cost"].asString());
  long long time = std::stoll(error["event_time"].asString());
  EXPECT_GE(time, before);
  EXPECT_LE(time, GetEventTime());
  EXPECT_EQ("WARN", EventBody(1)["event_id"].asString());
  EXPECT_EQ("FATAL", EventBody(2)["event_id"].asString());
}

TEST_F(UsageEventTest, WithoutAnAccountTheIdIsEmptyAndLongTextsArriveWhole) {
  Serve("");
  const std::wstring text(3000, L'\u6d4b');  // 9000 bytes of UTF-8
  ReportUsageEvent(L"start", text);
  ASSERT_EQ(1u, m_server->Requests().size());
  Json::Value body = EventBody(0);
  EXPECT_EQ("", body["vl_id"].asString());
  EXPECT_EQ("start", body["event_id"].asString());
  EXPECT_EQ(WideToUtf8(text), body["event_info"].asString());
}

TEST_F(UsageEventTest, FailuresAreSwallowedAndNeverReportedAgain) {
  // No service: the line is written, the event is lost, nothing else is logged.
  WriteTestConfig("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  VL_LOG_ERROR(L"first");
  EXPECT_EQ(1, m_log.Count("first"));
  EXPECT_EQ(1, m_log.CountAtOrAbove(LOG_LEVEL_WARN));

  // No configuration: loading it logs, and that line is not reported in its turn.
  std::filesystem::remove_all(TestProgramFolder() + "/Config");
  CConfig::FreeInstance();
  VL_LOG_ERROR(L"second");
  EXPECT_EQ(1, m_log.Count("second"));
  EXPECT_EQ(1, m_log.Count("can not find xml file"));
  EXPECT_EQ(3, m_log.CountAtOrAbove(LOG_LEVEL_WARN));
}

}  // namespace
