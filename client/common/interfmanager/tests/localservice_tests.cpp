// The request modules against the local service itself: run configuration, case-flow and
// flow-node lookups, test reports, upload and download.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/intercommon.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/report/reportcommon.h"
#include "platform/base/wide.h"

namespace {

class LocalServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    CRunConfig::FreeInstance();
    m_folder = MakeTempFolder();
  }
  void TearDown() override {
    std::filesystem::remove_all(m_folder);
    CRunConfig::FreeInstance();
  }
  // The body of an enveloped request that must succeed.
  Json::Value Ok(const char* code, const CJsonObjectText& body) {
    std::wstring text;
    CServerReply reply;
    EXPECT_TRUE(CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text));
    EXPECT_TRUE(reply.Judge(text)) << WideToUtf8(text);
    return reply.GetBody();
  }

  CTestLog m_log;
  CLocalService m_service{true};
  std::string m_folder;
};

TEST_F(LocalServiceTest, RunConfigurationRoundTrip) {
  CRunConfig* config = CRunConfig::GetInstance();
  ASSERT_TRUE(config->Load(L"1"));
  EXPECT_EQ(1, config->GetViewResult());
  EXPECT_EQ(30, config->GetSyncTimeOut());
  EXPECT_EQ(1, config->GetBootUp());
  config->SetSyncTimeOut(45);
  config->SetViewResult(0);
  ASSERT_TRUE(config->Save(L"1"));

  CRunConfig::FreeInstance();
  config = CRunConfig::GetInstance();
  ASSERT_TRUE(config->Load(L"1"));
  EXPECT_EQ(45, config->GetSyncTimeOut());
  EXPECT_EQ(0, config->GetViewResult());
  EXPECT_EQ(1, config->GetBootUp());

  EXPECT_FALSE(config->Load(L"999"));  // no such project
  EXPECT_FALSE(config->Save(L"999"));
}

TEST_F(LocalServiceTest, FlowsOfACaseAndNodesOfAFlow) {
  // The demo case lies in a folder at the top of the case tree.
  std::vector<std::wstring> flows;
  for (const Json::Value& folder : Ok("GET_CASES", CJsonObjectText().Add("project_id", "1").Add("parent_id", "0")))
    for (const Json::Value& item :
         Ok("GET_CASES", CJsonObjectText().Add("project_id", "1").Add("parent_id", JsonValueText(folder["id"]))))
      if (flows.empty()) {
        ASSERT_TRUE(GetCaseFlowIds(JsonValueText(item["id"]), flows));
      }
  ASSERT_FALSE(flows.empty()) << "the demo project has a case with a flow";
  std::vector<std::wstring> nodes;
  ASSERT_TRUE(GetFlowNodeIds(flows[0], nodes));
  EXPECT_GE(nodes.size(), 2u);
  std::vector<std::wstring> none;
  EXPECT_FALSE(GetFlowNodeIds(L"987654", none));
  EXPECT_TRUE(none.empty());
}

TEST_F(LocalServiceTest, ReportStartUpdateAndEndOpenTheReportPage) {
  // A stand-in for xdg-open that records the address it was given.
  std::filesystem::create_directories(m_folder + "/bin");
  const std::string record = m_folder + "/opened";
  WriteArgumentRecorder(m_folder + "/bin/xdg-open", record);
  const std::string oldPath = getenv("PATH");
  setenv("PATH", (m_folder + "/bin").c_str(), 1);

  CRunConfig::GetInstance()->SetUserId(L"1");
  const std::wstring run =
      L"{\"project_id\":\"1\",\"run_id\":\"run-7\",\"user_id\":\"1\",\"request_id\":\"q\",\"runcases\":[]}";
  EXPECT_TRUE(CReportCommon::ReportStart(run));
  EXPECT_TRUE(CReportCommon::ReportUpdate(1, L"run-7", 1, 1, 1));
  EXPECT_FALSE(CReportCommon::ReportUpdate(1, L"never-started", 1, 1, 1));
  EXPECT_TRUE(CReportCommon::ReportEnd(run));
  const std::string opened = AwaitFile(record);
  setenv("PATH", oldPath.c_str(), 1);

  ASSERT_EQ(0u, opened.find("1\n")) << opened;
  const std::string page = opened.substr(2, opened.size() - 3);
  ASSERT_EQ(0u, page.find(m_service.BaseUrl() + "/")) << page;
  std::wstring html;
  ASSERT_TRUE(CInterfManager::GetInstance()->GetData(Utf8ToWide(page), html));
  EXPECT_NE(std::wstring::npos, html.find(L"run-7"));
}

TEST_F(LocalServiceTest, UploadedFilesComeBackByteForByte) {
  std::string content(200000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 31) ^ (i >> 7));
  WriteWholeFile(m_folder + "/shot 1.png", content);
  std::wstring reply;
  ASSERT_TRUE(CInterfManager::GetInstance()->UploadFile(Utf8ToWide(m_folder + "/shot 1.png"), reply));
  Json::Value root;
  ASSERT_TRUE(ParseJsonText(reply, &root));
  int code = -1;
  ASSERT_TRUE(ReadJsonCode(root, &code));
  ASSERT_EQ(0, code) << WideToUtf8(reply);
  const std::wstring stored = JsonValueText(root["file"]);
  ASSERT_TRUE(CInterfManager::GetInstance()->DownLoadFile(stored, Utf8ToWide(m_folder + "/back.png")));
  EXPECT_TRUE(ReadWholeFile(m_folder + "/back.png") == content);
}

}  // namespace
