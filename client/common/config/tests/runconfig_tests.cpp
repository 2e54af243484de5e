// CRunConfig against a loopback server that answers GET_RUN_CONFIG and UPDATE_RUN_CONFIG.
#include "client/common/config/runconfig.h"

#include <gtest/gtest.h>

#include <map>

#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"

namespace {

class RunConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    CRunConfig::FreeInstance();
  }
  void TearDown() override { CRunConfig::FreeInstance(); }

  // A service whose reply to each request code is given; records what it was sent.
  void Serve(std::map<std::string, std::string> replies) {
    m_server = std::make_unique<CRawHttpServer>([replies](const SRecordedRequest& r) {
      for (const auto& [code, reply] : replies)
        if (r.body.find("\"" + code + "\"") != std::string::npos) return CRawHttpServer::Reply(200, reply);
      return CRawHttpServer::Reply(404, "");
    });
    WriteTestConfig(m_server->Url(""));
  }

  CTestLog m_log;
  std::unique_ptr<CRawHttpServer> m_server;
};

TEST_F(RunConfigTest, LoadReadsTheOptionsAsTheServiceWritesThem) {
  Serve({{"GET_RUN_CONFIG",
          "{\"head\":{\"code\":0,\"msg\":\"\"},\"body\":{\"view_result\":\"1\",\"synctime_out\":\"12abc\","
          "\"native_event\":\"x\",\"mouse_over\":\" -3\",\"require_window_focus\":null,\"scroll_behavior\":\"2\"}}"}});
  CRunConfig* config = CRunConfig::GetInstance();
  ASSERT_TRUE(config->Load(L"7"));
  EXPECT_EQ("{\"head\":{\"application\":\"GET_RUN_CONFIG\"},\"body\":{\"project_id\":\"7\"}}",
            m_server->Requests().at(0).body);
  EXPECT_EQ(1, config->GetViewResult());
  EXPECT_EQ(12, config->GetSyncTimeOut());        // the leading number
  EXPECT_EQ(0, config->GetNativeEvent());         // no digits
  EXPECT_EQ(-3, config->GetMouseOver());          // white space and a sign
  EXPECT_EQ(0, config->GetRequireWindowFocus());  // null keeps the default
  EXPECT_EQ(2, config->GetScrollBehavior());
  EXPECT_EQ(1, config->GetBootUp());  // missing boot_up is 1
  EXPECT_EQ(L"7", config->GetProjectId());
}

TEST_F(RunConfigTest, SaveSendsBackWhatWasLoadedWithTheEditedOptions) {
  Serve({{"GET_RUN_CONFIG",
          "{\"head\":{\"code\":0},\"body\":{\"view_result\":\"0\",\"synctime_out\":\"20\",\"native_event\":\"1\","
          "\"mouse_over\":\"1\",\"require_window_focus\":\"0\",\"scroll_behavior\":\"1\",\"boot_up\":\"0\"}}"},
         {"UPDATE_RUN_CONFIG", "{\"head\":{\"code\":0},\"body\":{}}"}});
  CRunConfig* config = CRunConfig::GetInstance();
  ASSERT_TRUE(config->Load(L"7"));
  config->SetViewResult(1);
  config->SetSyncTimeOut(30);
  ASSERT_TRUE(config->Save(L"7"));
  EXPECT_EQ(
      "{\"head\":{\"application\":\"UPDATE_RUN_CONFIG\"},\"body\":{\"project_id\":\"7\",\"view_result\":\"1\","
      "\"synctime_out\":\"30\",\"native_event\":\"1\",\"mouse_over\":\"1\",\"require_window_focus\":\"0\","
      "\"scroll_behavior\":\"1\",\"boot_up\":\"0\"}}",
      m_server->Requests().at(1).body);
}

TEST_F(RunConfigTest, AFailedLoadLeavesNoEarlierOptionsAndSaveRefuses) {
  Serve({{"GET_RUN_CONFIG", "{\"head\":{\"code\":0},\"body\":{\"view_result\":\"1\",\"synctime_out\":\"45\"}}"}});
  CRunConfig* config = CRunConfig::GetInstance();
  ASSERT_TRUE(config->Load(L"7"));
  ASSERT_EQ(45, config->GetSyncTimeOut());

  struct SCase {
    const char* name;
    std::string reply;
    int expectedLogLines;  // of "no such project"
  };
  const SCase cases[] = {
      {"refusal", "{\"head\":{\"code\":1,\"msg\":\"no such project\"},\"body\":{}}", 1},
      {"unreadable reply", "<html>", 0},
      {"code that is text", "{\"head\":{\"code\":\"0\"},\"body\":{}}", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Serve({{"GET_RUN_CONFIG", c.reply}, {"UPDATE_RUN_CONFIG", "{\"head\":{\"code\":0}}"}});
    EXPECT_FALSE(config->Load(L"8"));
    EXPECT_EQ(0, config->GetViewResult());
    EXPECT_EQ(0, config->GetSyncTimeOut());
    EXPECT_FALSE(config->Save(L"8"));
    EXPECT_FALSE(config->Save(L"7"));
    EXPECT_EQ(1u, m_server->Requests().size());  // only the load went out
  }
  EXPECT_EQ(1, m_log.Count("no such project"));
}

TEST_F(RunConfigTest, SaveReportsRefusalsAndAnUnreachableService) {
  Serve({{"GET_RUN_CONFIG", "{\"head\":{\"code\":0},\"body\":{}}"},
         {"UPDATE_RUN_CONFIG", "{\"head\":{\"code\":3,\"msg\":\"read only\"}}"}});
  CRunConfig* config = CRunConfig::GetInstance();
  ASSERT_TRUE(config->Load(L"7"));
  EXPECT_FALSE(config->Save(L"7"));
  EXPECT_EQ(1, m_log.Count("read only"));

  m_server.reset();  // the service is gone
  EXPECT_FALSE(config->Save(L"7"));
  EXPECT_FALSE(config->Load(L"7"));
}

}  // namespace
