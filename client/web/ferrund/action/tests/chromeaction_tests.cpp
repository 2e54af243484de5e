// The Chrome actions over a scripted bridge channel: the order of a step's commands, the
// three tries of typing, and an element that is not found under each error handling.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "client/common/config/config.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/ferrund/action/chromeelementaction.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/stepreports.h"
#include "client/web/ferrund/action/typeandreadback.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/data/objectlib.h"
#include "client/web/ferrund/data/testing/loginlibrary.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/chrome/testing/fakebridgechannel.h"
#include "platform/com/errorinfo.h"

namespace {

typedef std::vector<std::string> Calls;

const wchar_t kLayers[] = L"\"//input[@id='username']\"";

Json::Value Resp(const char* name, const Json::Value& value) {
  Json::Value resp(Json::objectValue);
  resp[name] = value;
  return resp;
}

std::wstring ErrorDescription() {
  IErrorInfo* info = nullptr;
  if (GetErrorInfo(0, &info) != S_OK || !info) return std::wstring();
  BSTR description = nullptr;
  info->GetDescription(&description);
  std::wstring text = description ? description : L"";
  SysFreeString(description);
  info->Release();
  return text;
}

class ChromeActionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ClearProxyEnvironment();
    s_service = new CLocalService();
    WriteTestConfig(s_service->BaseUrl());
    char path[] = "/tmp/vl-chromeaction-library-XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, kLoginLibrary, sizeof kLoginLibrary - 1), static_cast<ssize_t>(sizeof kLoginLibrary - 1));
    close(file);
    ASSERT_EQ(CObjectLibManager::GetInstance()->LoadXmlFile(path), S_OK);
    unlink(path);
  }
  static void TearDownTestSuite() {
    delete s_service;
    s_service = nullptr;
  }

  void SetUp() override {
    UseEdition(false);
    m_browser = std::make_shared<CObjectData>(L"Browser");
    m_browser->Init(L"Demo");
    m_page = std::make_shared<CObjectData>(L"Page");
    m_page->Init(m_browser, L"Login");
    m_edit = std::make_shared<CObjectData>(L"WebEdit");
    m_edit->Init(m_page, L"username");
    ASSERT_TRUE(m_edit->IsBound());
    m_channel.Answer(BridgeCommand::GetCurrentTabInfo, Resp("status", "complete"));
  }
  void TearDown() override {
    step_reports::Flush();  // the test's step reports reach its service before it stops
    UseEdition(false);
  }

  // Step reports go to the service only when `reportSteps`; nothing is asked of it.
  static void UseEdition(bool reportSteps) {
    PackageEdition edition;
    edition.reportSteps = reportSteps;
    edition.serviceRequests = false;
    SetPackageEdition(edition);
  }

  static CLocalService* s_service;
  CFakeBridgeChannel m_channel;
  CChromeElementAction m_action{&m_channel};
  std::shared_ptr<CObjectData> m_browser, m_page, m_edit;
};

CLocalService* ChromeActionTest::s_service = nullptr;

// The element is found, the tab prepared, the text set, and the step's picture taken after
// it; a set that the bridge fails in any way leaves the same trail. It is reported on the
// step, not raised (the element was there), where steps are reported; an edition that
// reports no steps raises it, or the failure would pass as done.
TEST_F(ChromeActionTest, SetSendsItsCommandsInOrderWhateverTheBridgeAnswersToTheSet) {
  struct Case {
    const char* name;
    std::function<void(CFakeBridgeChannel&)> script;
  } cases[] = {
      {"answered", [](CFakeBridgeChannel&) {}},
      {"refused", [](CFakeBridgeChannel& c) { c.Refuse(BridgeCommand::SetText, "element is disabled"); }},
      {"no reply", [](CFakeBridgeChannel& c) { c.Silence(BridgeCommand::SetText); }},
      {"not JSON", [](CFakeBridgeChannel& c) { c.ReplyText(BridgeCommand::SetText, "<html>"); }},
  };
  for (bool reports : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (reports ? ", steps reported" : ", no step reports"));
      UseEdition(reports);
      CFakeBridgeChannel channel;
      channel.Answer(BridgeCommand::GetCurrentTabInfo, Resp("status", "complete"));
      channel.Answer(BridgeCommand::IsElementExists, Resp("exists", true));
      Json::Value viewport = Resp("originSource", "pointer");
      viewport["devicePixelRatio"] = 1;
      channel.Answer(BridgeCommand::GetViewportInfo, viewport);
      c.script(channel);

      const bool answered = std::string(c.name) == "answered";
      EXPECT_EQ(CChromeElementAction(&channel).Set(m_edit.get(), L"hello 中文", L""),
                reports || answered ? S_OK : E_FAIL);
      EXPECT_EQ(channel.Calls(), (Calls{"GetCurrentTabInfo", "IsElementExists", "SetZoom", "SetWindowState", "Focus",
                                        "GetElementInfoByLayer", "GetViewportInfo", "SetText", "CreateScreenshot"}));
      const std::vector<Json::Value> sets = channel.RequestsOf(BridgeCommand::SetText);
      ASSERT_EQ(sets.size(), 1u);
      EXPECT_EQ(sets[0]["args"]["layers"][0].asString(), "//input[@id='username']");
      EXPECT_EQ(sets[0]["args"]["text"].asString(), "hello 中文");
    }
}

// Each try clears, focuses, types and reads back; the third reading that differs ends it,
// and any failed command or typing ends it at once.
TEST_F(ChromeActionTest, TypeAndReadBackTriesThreeTimes) {
  // `count` whole tries: clear, focus, read back.
  auto tries = [](int count) {
    Calls all;
    for (int i = 0; i < count; ++i) all.insert(all.end(), {"SetText", "Focus", "GetElementInfoByLayer"});
    return all;
  };
  // The values the read-backs give, in turn.
  auto reads = [](std::vector<std::string> values) {
    return [values](CFakeBridgeChannel& c) {
      for (const std::string& value : values) c.Answer(BridgeCommand::GetElementInfoByLayer, Resp("value", value));
    };
  };
  auto refuseFocus = [](CFakeBridgeChannel& c) { c.Refuse(BridgeCommand::Focus, "hidden"); };
  auto silenceClearing = [](CFakeBridgeChannel& c) { c.Silence(BridgeCommand::SetText); };
  auto secondReadNotJson = [](CFakeBridgeChannel& c) {
    c.Answer(BridgeCommand::GetElementInfoByLayer, Resp("value", "a"));
    c.ReplyText(BridgeCommand::GetElementInfoByLayer, "");
  };
  struct Case {
    const char* name;
    std::function<void(CFakeBridgeChannel&)> script;
    bool typingFails;
    BOOL result;
    std::vector<int> attempts;
    Calls calls;
  } cases[] = {
      // clang-format off
      {"first try",           reads({"abc"}),                   false, TRUE,  {1},       tries(1)},
      {"third try",           reads({"a", "ab", "abc"}),        false, TRUE,  {1, 2, 3}, tries(3)},
      {"never equal",         reads({"a", "ab", "abd", "abc"}), false, FALSE, {1, 2, 3}, tries(3)},
      {"focus refused",       refuseFocus,                      false, FALSE, {},        {"SetText", "Focus"}},
      {"clearing unanswered", silenceClearing,                  false, FALSE, {},        {"SetText"}},
      {"reading not JSON",    secondReadNotJson,                false, FALSE, {1, 2},    tries(2)},
      {"typing fails",        reads({"abc"}),                   true,  FALSE, {1},       {"SetText", "Focus"}},
      // clang-format on
  };
  for (bool reports : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (reports ? ", steps reported" : ", no step reports"));
      UseEdition(reports);
      CFakeBridgeChannel channel;
      c.script(channel);
      std::vector<int> attempts;
      const BOOL typed = TypeAndReadBack(
          &channel, kLayers, L"abc",
          [&](int attempt) {
            attempts.push_back(attempt);
            return c.typingFails ? FALSE : TRUE;
          },
          0);
      EXPECT_EQ(typed, c.result);
      EXPECT_EQ(attempts, c.attempts);
      EXPECT_EQ(channel.Calls(), c.calls);
      for (const Json::Value& clear : channel.RequestsOf(BridgeCommand::SetText))
        EXPECT_EQ(clear["args"]["text"].asString(), "");  // each try starts from an empty field
    }
}

// A missing element ends the action before any action command: with error handling 1 (go
// on) the step is reported failed and the script goes on; with 0 (debug) and 2 (stop) the
// call fails with "ObjectNotFound". A question the bridge could not answer finds nothing
// either.
TEST_F(ChromeActionTest, NotFoundUnderEachErrorHandling) {
  struct Answer {
    const char* name;
    std::function<void(CFakeBridgeChannel&)> script;
  } answers[] = {
      {"missing", [](CFakeBridgeChannel& c) { c.Answer(BridgeCommand::IsElementExists, Resp("exists", false)); }},
      {"refused", [](CFakeBridgeChannel& c) { c.Refuse(BridgeCommand::IsElementExists, "no tab"); }},
      {"no reply", [](CFakeBridgeChannel& c) { c.Silence(BridgeCommand::IsElementExists); }},
      {"not JSON", [](CFakeBridgeChannel& c) { c.ReplyText(BridgeCommand::IsElementExists, "{\"exists\":"); }},
  };
  const HRESULT kNotFound = VlHr(0x800090F8u);
  UseEdition(true);
  CSearchTimeOut once(0);
  for (int setting : {0, 1, 2}) {
    ASSERT_TRUE(CConfig::GetInstance()->SetErrorHandling(setting));
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(a.name) + ", error handling " + std::to_string(setting));
      CFakeBridgeChannel channel;
      channel.Answer(BridgeCommand::GetCurrentTabInfo, Resp("status", "complete"));
      a.script(channel);
      const HRESULT hr = CChromeElementAction(&channel).Set(m_edit.get(), L"hello", L"");
      EXPECT_EQ(hr, setting == 1 ? S_OK : kNotFound);
      EXPECT_EQ(ErrorDescription(), setting == 1 ? L"" : L"ObjectNotFound");
      EXPECT_EQ(channel.Calls(), (Calls{"GetCurrentTabInfo", "IsElementExists"}));
    }
  }
  CConfig::GetInstance()->SetErrorHandling(2);
}

}  // namespace
