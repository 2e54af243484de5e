// CInterfManager against loopback servers, with a private Config.xml naming them.
#include "client/common/interfmanager/interfmanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/wide.h"

namespace {

class InterfManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    UseShortConnectBackoff();
  }
  void TearDown() override { CHttpClient::ResetSessionOptions(); }
  CTestLog m_log;
};

TEST_F(InterfManagerTest, PostDataSendsToTheConfiguredInterfaceAddress) {
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "{\"head\":{\"code\":0}}"); });
  WriteTestConfig(server.Url(""));
  std::wstring reply;
  const std::wstring request = L"{\"head\":{\"application\":\"GET_CASES\"},\"body\":{\"project_id\":\"1\"}}";
  ASSERT_TRUE(CInterfManager::GetInstance()->PostData(request, reply));
  EXPECT_EQ(L"{\"head\":{\"code\":0}}", reply);
  SRecordedRequest r = server.Requests().at(0);
  EXPECT_EQ("/interf", r.target);
  EXPECT_EQ(WideToUtf8(request), r.body);
  EXPECT_EQ(1, CInterfManager::GetInstance()->GetLastTryCount());
  EXPECT_EQ(1, m_log.Count("Entering CInterfManager::PostData"));
}

TEST_F(InterfManagerTest, RequestsThatMayHaveReachedTheServiceAreNeverSentTwice) {
  SHttpSessionOptions o = CHttpClient::GetSessionOptions(HTTP_OP_FORM_POST);
  o.receiveTimeoutMs = o.sendTimeoutMs = 1000;
  CHttpClient::SetSessionOptions(HTTP_OP_FORM_POST, o);
  struct SCase {
    const char* name;
    SScriptedReply reply;
    const wchar_t* expectedReply;
  };
  SScriptedReply cut;
  cut.pieces = {CRawHttpServer::ReplyHead(200, 50) + "{\"head\""};
  SScriptedReply silent;
  silent.hang = true;
  const SCase cases[] = {
      {"status 500", CRawHttpServer::Reply(500, "{\"error\":1}"), L"{\"error\":1}"},
      {"reply cut short", cut, L"before"},
      {"no reply", silent, L"before"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CRawHttpServer server([&](const SRecordedRequest&) { return c.reply; });
    std::wstring reply = L"before";
    const std::wstring request = L"{\"head\":{\"application\":\"ADD_STEP\"},\"body\":{}}";
    EXPECT_FALSE(CInterfManager::GetInstance()->PostData(server.WUrl("/interf"), request, reply));
    EXPECT_EQ(c.expectedReply, reply);
    EXPECT_EQ(1u, server.Requests().size());
    EXPECT_EQ(1, CInterfManager::GetInstance()->GetLastTryCount());
  }
}

TEST_F(InterfManagerTest, UnreachableServiceIsTriedFiveTimes) {
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort());
  WriteTestConfig(closed);
  CInterfManager* m = CInterfManager::GetInstance();
  const std::wstring url = Utf8ToWide(closed) + L"/x";
  const std::string folder = MakeTempFolder();
  WriteWholeFile(folder + "/a.png", "xyz");
  struct SCase {
    const char* name;
    std::function<BOOL(std::wstring&)> call;
  };
  const SCase cases[] = {
      {"PostData", [&](std::wstring& r) { return m->PostData(L"{}", r); }},
      {"PostData to an address", [&](std::wstring& r) { return m->PostData(url, L"{}", r); }},
      {"PostJsonData", [&](std::wstring& r) { return m->PostJsonData(url, L"{}", r); }},
      {"GetData", [&](std::wstring& r) { return m->GetData(url, r); }},
      {"UploadFile", [&](std::wstring& r) { return m->UploadFile(Utf8ToWide(folder + "/a.png"), r); }},
      {"DownLoadFile", [&](std::wstring&) { return m->DownLoadFile(url, Utf8ToWide(folder + "/b.png")); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring reply = L"before";
    EXPECT_FALSE(c.call(reply));
    EXPECT_EQ(L"before", reply);
    EXPECT_EQ(CInterfManager::kMaxTries, m->GetLastTryCount());
  }
  std::filesystem::remove_all(folder);
}

TEST_F(InterfManagerTest, EmptyInterfaceAddressFailsEveryTry) {
  WriteTestConfig("http://127.0.0.1:1", "<INTERF_URL url=\"http://127.0.0.1:1/interf\"/>", "<INTERF_URL url=\"\"/>");
  std::wstring reply = L"before";
  EXPECT_FALSE(CInterfManager::GetInstance()->PostData(L"{}", reply));
  EXPECT_EQ(L"before", reply);
  EXPECT_EQ(CInterfManager::kMaxTries, CInterfManager::GetInstance()->GetLastTryCount());
}

TEST_F(InterfManagerTest, UploadAndDownloadUseTheirAddresses) {
  CRawHttpServer server([](const SRecordedRequest& r) {
    if (r.method == "POST") return CRawHttpServer::Reply(200, "{\"code\":0,\"file\":\"f1.png\"}");
    return CRawHttpServer::Reply(200, "picture", "image/png");
  });
  WriteTestConfig(server.Url(""));
  const std::string folder = MakeTempFolder();
  WriteWholeFile(folder + "/a.png", "xyz");
  std::wstring reply;
  ASSERT_TRUE(CInterfManager::GetInstance()->UploadFile(Utf8ToWide(folder + "/a.png"), reply));
  EXPECT_EQ(L"{\"code\":0,\"file\":\"f1.png\"}", reply);
  ASSERT_TRUE(CInterfManager::GetInstance()->DownLoadFile(server.WUrl("/files/f1.png"), Utf8ToWide(folder + "/b.png")));
  EXPECT_EQ("picture", ReadWholeFile(folder + "/b.png"));
  std::vector<SRecordedRequest> requests = server.Requests();
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ("/upload", requests[0].target);
  EXPECT_EQ("/files/f1.png", requests[1].target);
  std::filesystem::remove_all(folder);
}

TEST_F(InterfManagerTest, ConcurrentCallersAreServedOneAfterAnother) {
  std::atomic<int> inFlight{0};
  std::atomic<int> mostAtOnce{0};
  CRawHttpServer server([&](const SRecordedRequest&) {
    int now = ++inFlight;
    mostAtOnce = std::max(mostAtOnce.load(), now);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    --inFlight;
    return CRawHttpServer::Reply(200, "{}");
  });
  std::vector<std::thread> callers;
  std::atomic<int> succeeded{0};
  for (int i = 0; i < 4; ++i)
    callers.emplace_back([&] {
      std::wstring reply;
      if (CInterfManager::GetInstance()->PostData(server.WUrl("/interf"), L"{}", reply)) ++succeeded;
    });
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(4, succeeded.load());
  EXPECT_EQ(4u, server.Requests().size());
  EXPECT_EQ(1, mostAtOnce.load());
}

}  // namespace
