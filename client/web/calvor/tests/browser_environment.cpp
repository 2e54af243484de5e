#include "client/web/calvor/tests/browser_environment.h"

#include <chrono>

#include "client/web/webcommon/chrome/chromejson.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"

using calvor_testkit::WaitUntil;
using std::chrono::milliseconds;

std::unique_ptr<calvor_testkit::BridgePortLock> BrowserEnvironment::lock_;
std::unique_ptr<calvor_testkit::FixtureHttpServer> BrowserEnvironment::http_;
std::unique_ptr<CCalvorManager> BrowserEnvironment::loader_;
std::unique_ptr<calvor_testkit::Chromium> BrowserEnvironment::chromium_;
std::unique_ptr<CPrivateDisplay> BrowserEnvironment::display_;

void BrowserEnvironment::SetUp() {
#if VL_HEADED_BROWSER
  // The pointer waits in the screen's corner, over the browser's own bar: the page sees no
  // move of it until a test makes one.
  display_ = std::make_unique<CPrivateDisplay>();
  ASSERT_TRUE(display_->ok());
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 0, 0, 0, 0);
  unsetenv("VL_CHROME_HEADLESS");
  constexpr bool kHeadless = false;
#else
  constexpr bool kHeadless = true;
#endif
  lock_ = std::make_unique<calvor_testkit::BridgePortLock>();
  http_ = std::make_unique<calvor_testkit::FixtureHttpServer>(VL_SOURCE_DIR "/client/web/calvor/tests/fixtures");
  loader_ = std::make_unique<CCalvorManager>(VL_STAGE_DIR "/Calvor.so");
  ASSERT_NE(bridge(), nullptr);
  ASSERT_EQ(bridge()->StartServer(9001), S_OK) << "the bridge port is taken";
  chromium_ = std::make_unique<calvor_testkit::Chromium>(VL_STAGE_DIR, http_->Url("/index.html"),
                                                         std::vector<std::string>(), kHeadless);
  ASSERT_TRUE(chromium_->started());
  ASSERT_TRUE(WaitUntil(
      [] {
        VARIANT_BOOL connected = VARIANT_FALSE;
        return SUCCEEDED(bridge()->IsConnected(&connected)) && connected == VARIANT_TRUE;
      },
      std::chrono::seconds(30)))
      << "the extension did not connect; see " << chromium_->profile() << "/chromium.log";
  ASSERT_TRUE(WaitForPage("夹具页面 \"top\""));
}

void BrowserEnvironment::TearDown() {
  if (loader_ && bridge()) {
    bridge()->AddEventListener(nullptr);
    bridge()->StopServer();
  }
  chromium_.reset();
  loader_.reset();
  http_.reset();
  lock_.reset();
  display_.reset();
}

Json::Value ParseJson(const std::string& text) {
  Json::Value root;
  return ParseJsonObject(text, &root) ? root : Json::Value();
}

Json::Value Exchange(const std::string& request) {
  CComBSTR command(Utf8ToWide(request));
  CComBSTR reply;
  BrowserEnvironment::bridge()->SendJson(command, &reply);
  return ParseJson(reply.ToUtf8());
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

STDMETHODIMP EventListener::QueryInterface(REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = (iid == IID_IUnknown || iid == IID_IDispatch) ? static_cast<IDispatch*>(this) : nullptr;
  return *ppv ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP EventListener::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

STDMETHODIMP EventListener::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (!result || result->vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  std::lock_guard<std::mutex> hold(m_lock);
  m_events.push_back(BstrToUtf8(result->bstrVal));
  return S_OK;
}

std::vector<std::string> EventListener::Events() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_events;
}

void EventListener::Clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_events.clear();
}

bool EventListener::WaitForEvent() {
  return WaitUntil([this] { return !Events().empty(); }, milliseconds(3000));
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);
  return RUN_ALL_TESTS();
}
