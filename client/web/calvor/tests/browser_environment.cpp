#include "client/web/calvor/tests/browser_environment.h"

#include <chrono>

#include "client/web/calvor/websocketmanager.h"
#include "platform/base/wide.h"

using calvor_testkit::WaitUntil;
using std::chrono::milliseconds;

std::unique_ptr<calvor_testkit::BridgePortLock> BrowserEnvironment::lock_;
std::unique_ptr<calvor_testkit::FixtureHttpServer> BrowserEnvironment::http_;
std::unique_ptr<calvor_testkit::Chromium> BrowserEnvironment::chromium_;

void BrowserEnvironment::SetUp() {
  lock_ = std::make_unique<calvor_testkit::BridgePortLock>();
  http_ = std::make_unique<calvor_testkit::FixtureHttpServer>(VL_SOURCE_DIR "/client/web/calvor/tests/fixtures");
  CWebSocketManager* bridge = CWebSocketManager::GetInstance();
  ASSERT_TRUE(bridge->StartServer()) << "the bridge port is taken";
  chromium_ = std::make_unique<calvor_testkit::Chromium>(VL_STAGE_DIR, http_->Url("/index.html"));
  ASSERT_TRUE(chromium_->started());
  ASSERT_TRUE(WaitUntil([&] { return bridge->IsConnected(); }, std::chrono::seconds(30)))
      << "the extension did not connect; see " << chromium_->profile() << "/chromium.log";
  ASSERT_TRUE(WaitForPage("夹具页面 \"top\""));
}

void BrowserEnvironment::TearDown() {
  CWebSocketManager::DestroyInstance();
  chromium_.reset();
  http_.reset();
  lock_.reset();
}

Json::Value Exchange(const std::string& request) {
  std::wstring reply;
  CWebSocketManager::GetInstance()->SendJson(Utf8ToWide(request), &reply);
  Json::Value root;
  Json::CharReaderBuilder builder;
  std::string text = WideToUtf8(reply), errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  if (text.empty() || !reader->parse(text.data(), text.data() + text.size(), &root, &errors)) return Json::Value();
  return root;
}

Json::Value Resp(const std::string& request) {
  Json::Value reply = Exchange(request);
  EXPECT_TRUE(reply.isObject()) << request;
  EXPECT_EQ(reply["code"].asInt(), 0) << request << " -> " << reply["message"].asString();
  return reply["resp"];
}

bool WaitForPage(const std::string& title) {
  return WaitUntil(
      [&] {
        Json::Value tab = Exchange(R"({"call":"GetCurrentTabInfo","args":{}})");
        return tab["code"].asInt() == 0 && tab["resp"]["title"].asString() == title &&
               tab["resp"]["status"].asString() == "complete";
      },
      std::chrono::seconds(20));
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);
  return RUN_ALL_TESTS();
}
