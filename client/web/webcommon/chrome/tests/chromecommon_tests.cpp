// The command layer over a scripted channel: what the real bridge cannot be made to do on
// demand (no reply, a refusal, a reply that is not JSON) leaves every output as it was and
// is logged once, by the party that knows the cause.
#include <gtest/gtest.h>

#include <functional>

#include "client/web/calvor/testkit/testkit.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/testing/fakebridgechannel.h"

namespace {

int ErrorLines(const std::string& text) {
  int errors = 0;
  for (size_t at = text.find("E-"); at != std::string::npos; at = text.find("\nE-", at + 1)) ++errors;
  return errors;
}

TEST(ChromeCommandFailures, LeaveOutputsUntouchedAndAreLoggedOnceWithTheirCause) {
  struct Failure {
    const char* name;
    std::function<void(CFakeBridgeChannel&, BridgeCommand)> script;
    const char* cause;  // null: the bridge logs a reply that never came, not the command layer
  } failures[] = {
      {"no reply", [](CFakeBridgeChannel& c, BridgeCommand command) { c.Silence(command); }, nullptr},
      {"refused", [](CFakeBridgeChannel& c, BridgeCommand command) { c.Refuse(command, "element is gone"); },
       " failed: element is gone"},
      {"not JSON", [](CFakeBridgeChannel& c, BridgeCommand command) { c.ReplyText(command, "{\"code\":0,"); },
       ": the chrome response is not JSON."},
      {"code true", [](CFakeBridgeChannel& c, BridgeCommand command) { c.ReplyText(command, "{\"code\":true}"); },
       " failed: "},
  };
  const std::wstring layers = L"\"//input[@id='user']\"";
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    CFakeBridgeChannel channel;
    f.script(channel, BridgeCommand::IsElementExists);
    f.script(channel, BridgeCommand::GetElementInfoByLayer);
    f.script(channel, BridgeCommand::GetViewportInfo);
    calvor_testkit::LogCapture log;

    BOOL exists = 7;
    EXPECT_FALSE(CChromeCommon::IsElementExists(&channel, layers, &exists));
    EXPECT_EQ(exists, 7);
    std::wstring value = L"kept";
    EXPECT_FALSE(CChromeCommon::QueryElementAttr(&channel, layers, L"value", &value));
    EXPECT_EQ(value, L"kept");
    RECT rect{1, 2, 3, 4};
    EXPECT_FALSE(CChromeCommon::GetElementRect(&channel, layers, &rect));
    EXPECT_EQ(rect.left + rect.top + rect.right + rect.bottom, 10);
    ChromeViewportInfo viewport;
    viewport.viewportX = 5;
    EXPECT_FALSE(CChromeCommon::GetViewportInfo(&channel, &viewport));
    EXPECT_EQ(viewport.viewportX, 5);

    const std::string text = log.Text();
    EXPECT_EQ(ErrorLines(text), f.cause ? 4 : 0) << text;
    if (f.cause) {
      for (const char* call : {"IsElementExists", "GetElementInfoByLayer", "GetViewportInfo"})
        EXPECT_NE(text.find(std::string(call) + f.cause), std::string::npos) << call << "\n" << text;
    }
  }
}

TEST(ChromeCommandFailures, ALayersTextThatIsNoListIsNeverSent) {
  CFakeBridgeChannel channel;
  calvor_testkit::LogCapture log;
  BOOL exists = FALSE;
  EXPECT_FALSE(CChromeCommon::IsElementExists(&channel, L"\"//a\", 1", &exists));
  EXPECT_FALSE(CChromeCommon::SetText(&channel, L"//a", L"text"));
  EXPECT_TRUE(channel.Calls().empty());
  EXPECT_NE(log.Text().find("invalid layers text."), std::string::npos);
}

TEST(ChromeCommandFailures, ARepliedCommandCarriesItsArgumentsAsTheExtensionReadsThem) {
  CFakeBridgeChannel channel;
  Json::Value found(Json::objectValue);
  found["exists"] = true;
  channel.Answer(BridgeCommand::IsElementExists, found);
  BOOL exists = FALSE;
  ASSERT_TRUE(CChromeCommon::IsElementExists(&channel, L"\"//iframe[1]\",\"//a[text()='Go']\"", &exists));
  EXPECT_TRUE(exists);
  ASSERT_TRUE(CChromeCommon::SetText(&channel, L"\"//input[1]\"", L"中文 \"x\""));
  const std::vector<Json::Value> requests = channel.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0]["args"]["layers"][0].asString(), "//iframe[1]");
  EXPECT_EQ(requests[0]["args"]["layers"][1].asString(), "//a[text()='Go']");
  EXPECT_EQ(requests[1]["call"].asString(), "SetText");
  EXPECT_EQ(requests[1]["args"]["text"].asString(), "中文 \"x\"");
}

}  // namespace
