// Every command of the extension, round trip through the bridge, on fixture pages with
// nested frames, Chinese text and quotes in attribute values.
#include <gtest/gtest.h>
#include <json/json.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "client/web/calvor/tests/browser_environment.h"
#include "platform/base/wide.h"

namespace {

using calvor_testkit::WaitUntil;
using std::chrono::milliseconds;

const char kDeep[] = R"(["//iframe[@id='outer']","//iframe[@id='inner']","//input[@id='deep']"])";

std::string Info(const std::string& layers, const std::string& attrs) {
  return R"({"call":"GetElementInfoByLayer","args":{"layers":)" + layers + R"(,"attrs":)" + attrs + "}}";
}

std::string Command(const std::string& call, const std::string& layers, const std::string& more = "") {
  return R"({"call":")" + call + R"(","args":{"layers":)" + layers + more + "}}";
}

std::string LogText() { return Resp(Info(R"(["//div[@id='log']"])", R"(["outertext"])"))["outertext"].asString(); }

Json::Value Layers(std::initializer_list<const char*> layers) {
  Json::Value array(Json::arrayValue);
  for (const char* layer : layers) array.append(layer);
  return array;
}

TEST(Extension, ElementFactsAcrossNestedFrames) {
  Json::Value deep =
      Resp(Info(kDeep, R"(["html tag","type","value","xpath","abs_x","abs_y","width","height","checked"])"));
  EXPECT_EQ(deep["html tag"].asString(), "input");
  EXPECT_EQ(deep["type"].asString(), "text");
  EXPECT_EQ(deep["value"].asString(), "第二层");
  EXPECT_FALSE(deep["checked"].asBool());
  EXPECT_EQ(deep["xpath"], Layers({"//iframe[@id='outer']", "//iframe[@id='inner']", "//input[@id='deep']"}));
  ASSERT_GT(deep["width"].asDouble(), 0);
  ASSERT_GT(deep["height"].asDouble(), 0);

  // The position is in the top viewport: the point at the element's centre leads back to it.
  int x = static_cast<int>(deep["abs_x"].asDouble() + deep["width"].asDouble() / 2);
  int y = static_cast<int>(deep["abs_y"].asDouble() + deep["height"].asDouble() / 2);
  Json::Value found = Resp(R"({"call":"GetElementLayerByPos","args":{"posX":)" + std::to_string(x) + R"(,"posY":)" +
                           std::to_string(y) + "}}");
  EXPECT_EQ(found["layers"], deep["xpath"]);

  // An element without an id gets a positional path that finds it again.
  Json::Value frame_text = Resp(Info(R"(["//iframe[@id='outer']","//iframe[@id='inner']","//label"])", R"(["xpath"])"));
  ASSERT_EQ(frame_text["xpath"].size(), 3u);
  EXPECT_EQ(frame_text["xpath"][2].asString(), "/html[1]/body[1]/label[1]");
}

TEST(Extension, QuotesAndChineseSurviveBothWays) {
  Json::Value name = Resp(Info(R"(["//input[@id='name']"])", R"(["value","data-note","name","no-such-attribute"])"));
  EXPECT_EQ(name["value"].asString(), "他说\"你好\"");
  EXPECT_EQ(name["data-note"].asString(), "it's \"quoted\"");
  EXPECT_EQ(name["name"].asString(), "user");
  EXPECT_TRUE(name["no-such-attribute"].isNull());

  Json::Value link = Resp(Command("IsElementExists", R"(["//a[@title='他说\"你好\"']"])"));
  EXPECT_TRUE(link["exists"].asBool());
  Json::Value caption = Resp(Info(R"(["//h1"])", R"(["outertext","html id"])"));
  EXPECT_EQ(caption["outertext"].asString(), "测试页面");
  EXPECT_EQ(caption["html id"].asString(), "caption");
}

TEST(Extension, IsElementExists) {
  struct Case {
    const char* layers;
    bool exists;
  } cases[] = {
      {R"(["//button[@id='go']"])", true},
      {kDeep, true},
      {R"(["//iframe[@id='outer']","//p[@id='in-frame1']"])", true},
      {R"(["//button[@id='missing']"])", false},
      {R"(["//iframe[@id='missing']","//input[@id='deep']"])", false},
      {R"(["//iframe[@id='outer']","//iframe[@id='inner']","//input[@id='name']"])", false},
      {R"(["//div[@id='log']","//input"])", false},  // a layer that is not a frame
  };
  for (const Case& c : cases) {
    Json::Value resp = Resp(Command("IsElementExists", c.layers));
    EXPECT_EQ(resp["exists"].asBool(), c.exists) << c.layers;
  }
  for (const char* bad : {R"(["//button[@id="])", "[]", R"([1])"}) {
    Json::Value reply = Exchange(Command("IsElementExists", bad));
    EXPECT_NE(reply["code"].asInt(), 0) << bad;
    std::cerr << "REPLY " << reply["message"].asString() << "\n";
    EXPECT_FALSE(reply["message"].asString().empty()) << bad;
  }
}

TEST(Extension, ActionsChangeThePage) {
  const std::string typed = "第一行 \"引号\" \\ 'x'\n第二行";
  Json::Value text(typed);
  Json::StreamWriterBuilder writer;
  writer["emitUTF8"] = true;
  Resp(Command("SetText", R"(["//textarea[@id='notes']"])", R"(,"text":)" + Json::writeString(writer, text)));
  EXPECT_EQ(Resp(Info(R"(["//textarea[@id='notes']"])", R"(["value"])"))["value"].asString(), typed);

  Resp(Command("SetText", kDeep, R"(,"text":"新值")"));
  EXPECT_EQ(Resp(Info(kDeep, R"(["value"])"))["value"].asString(), "新值");

  Resp(Command("Select", R"(["//select[@id='city']"])", R"(,"text":"上海")"));
  EXPECT_EQ(Resp(Info(R"(["//select[@id='city']"])", R"(["value","selection"])"))["selection"].asString(), "上海;");
  EXPECT_NE(Exchange(Command("Select", R"(["//select[@id='city']"])", R"(,"text":"广州")"))["code"].asInt(), 0);

  for (bool wanted : {true, false}) {
    Resp(
        Command("Checked", R"(["//input[@id='agree']"])", std::string(R"(,"checked":)") + (wanted ? "true" : "false")));
    EXPECT_EQ(Resp(Info(R"(["//input[@id='agree']"])", R"(["checked"])"))["checked"].asBool(), wanted);
  }
  EXPECT_NE(Exchange(Command("Checked", R"(["//div[@id='log']"])", R"(,"checked":true)"))["code"].asInt(), 0);

  std::string before = LogText();
  Resp(Command("Click", R"(["//button[@id='go']"])"));
  EXPECT_TRUE(
      WaitUntil([&] { return LogText() != before && LogText().rfind("clicked ", 0) == 0; }, milliseconds(2000)));
  Resp(Command("DoubleClick", R"(["//div[@id='log']"])"));
  EXPECT_TRUE(WaitUntil([] { return LogText() == "double"; }, milliseconds(2000)));
  Resp(Command("RightClick", R"(["//div[@id='log']"])"));
  EXPECT_TRUE(WaitUntil([] { return LogText() == "context"; }, milliseconds(2000)));
  Resp(Command("Focus", R"(["//input[@id='secret']"])"));
  EXPECT_TRUE(WaitUntil([] { return LogText() == "focus"; }, milliseconds(2000)));

  // A file input takes its file through the browser.
  Resp(Command("SetText", R"(["//input[@id='upload']"])",
               R"(,"text":")" VL_SOURCE_DIR R"(/client/web/calvor/tests/fixtures/second.html")"));
  EXPECT_EQ(Resp(Info(R"(["//input[@id='upload']"])", R"(["value"])"))["value"].asString(),
            "C:\\fakepath\\second.html");
  // A path that names no readable file is refused; a missing file leaves the input empty,
  // as an empty text does.
  for (const char* bad : {"relative.html", "/nonexistent/none.html"}) {
    Json::Value reply =
        Exchange(Command("SetText", R"(["//input[@id='upload']"])", std::string(R"(,"text":")") + bad + "\""));
    EXPECT_NE(reply["code"].asInt(), 0) << bad;
    EXPECT_NE(reply["message"].asString().find(bad), std::string::npos) << reply["message"].asString();
  }
  EXPECT_EQ(Resp(Info(R"(["//input[@id='upload']"])", R"(["value"])"))["value"].asString(), "");
  Resp(Command("SetText", R"(["//input[@id='upload']"])",
               R"(,"text":")" VL_SOURCE_DIR R"(/client/web/calvor/tests/fixtures/second.html")"));
  Resp(Command("SetText", R"(["//input[@id='upload']"])", R"(,"text":"")"));
  EXPECT_EQ(Resp(Info(R"(["//input[@id='upload']"])", R"(["value"])"))["value"].asString(), "");
  // An empty file is a file all the same.
  const std::string empty = "/tmp/vl-empty-upload-" + std::to_string(getpid()) + ".txt";
  std::ofstream(empty).close();
  Resp(Command("SetText", R"(["//input[@id='upload']"])", R"(,"text":")" + empty + "\""));
  EXPECT_NE(Resp(Info(R"(["//input[@id='upload']"])", R"(["value"])"))["value"].asString().find("vl-empty-upload"),
            std::string::npos);
  std::remove(empty.c_str());

  EXPECT_NE(Exchange(Command("Click", R"(["//button[@id='missing']"])"))["code"].asInt(), 0);
}

TEST(Extension, HighlightUnderAPointAndRestore) {
  Json::Value caption = Resp(Info(R"(["//h1[@id='caption']"])", R"(["abs_x","abs_y","style"])"));
  EXPECT_TRUE(caption["style"].isNull());
  std::string at = R"("posX":)" + std::to_string(caption["abs_x"].asInt() + 5) + R"(,"posY":)" +
                   std::to_string(caption["abs_y"].asInt() + 5);
  Json::Value under = Resp(R"({"call":"GetElementInfoByPos","args":{)" + at + R"(,"attrs":["html tag"]}})");
  EXPECT_EQ(under["html tag"].asString(), "h1");
  EXPECT_EQ(under["layers"], Layers({"//h1[@id='caption']"}));
  EXPECT_NE(Resp(Info(R"(["//h1[@id='caption']"])", R"(["style"])"))["style"].asString().find("outline"),
            std::string::npos);
  Resp(Command("RestoreElementStyleByLayer", R"(["//h1[@id='caption']"])"));
  EXPECT_EQ(Resp(Info(R"(["//h1[@id='caption']"])", R"(["style"])"))["style"].asString(), "");
}

TEST(Extension, TabWindowAndScreenshot) {
  Json::Value tab = Resp(R"({"call":"GetCurrentTabInfo","args":{}})");
  EXPECT_EQ(tab["title"].asString(), "夹具页面 \"top\"");
  EXPECT_EQ(tab["url"].asString(), BrowserEnvironment::http().Url("/index.html"));
  EXPECT_EQ(tab["status"].asString(), "complete");

  Json::Value shot = Resp(R"({"call":"CreateScreenshot","args":{"layers":[]}})");
  EXPECT_EQ(shot["img"].asString().rfind("iVBORw0KGgo", 0), 0u);  // a PNG
  EXPECT_TRUE(shot["cost"].isIntegral());

  Resp(R"({"call":"SetZoom","args":{"zoomFactor":1.0}})");
  Resp(R"({"call":"SetWindowState","args":{"windowState":"maximized"}})");
  Json::Value viewport = Resp(R"({"call":"GetViewportInfo","args":{}})");
  EXPECT_EQ(viewport["devicePixelRatio"].asDouble(), 1.0);
  EXPECT_EQ(viewport["zoom"].asDouble(), 1.0);
  EXPECT_GT(viewport["viewportWidth"].asInt(), 0);
  EXPECT_TRUE(viewport["viewportX"].isNumeric());

  Json::Value unknown = Exchange(R"({"call":"NoSuchCommand","args":{}})");
  EXPECT_EQ(unknown["code"].asInt(), 1);
  EXPECT_NE(unknown["message"].asString().find("NoSuchCommand"), std::string::npos);
}

TEST(Extension, CloseTabByTitleOrUrl) {
  struct Case {
    const char* args;
  } cases[] = {
      {R"("title":"^第二","url":"","match":2)"},
      {R"("url":"second.html","title":"","match":1)"},
  };
  for (const Case& c : cases) {
    Resp(Command("Click", R"(["//a[@id='open-second']"])"));
    ASSERT_TRUE(WaitForPage("第二页"));
    Resp(std::string(R"({"call":"CloseTab","args":{)") + c.args + "}}");
    EXPECT_TRUE(WaitForPage("夹具页面 \"top\"")) << c.args;
  }
  Json::Value none = Exchange(R"({"call":"CloseTab","args":{"title":"第二页","url":"","match":0}})");
  EXPECT_NE(none["code"].asInt(), 0);
}

TEST(Extension, JavaScriptDialogsAreAnsweredAndReported) {
  EventListener listener;
  ASSERT_EQ(BrowserEnvironment::bridge()->AddEventListener(&listener), S_OK);
  struct Case {
    const char* button;
    const char* answer;
    const char* message;
    const char* log;
    bool accepted;
  } cases[] = {
      {"confirm-button", R"("accept": true,"promptText": "")", "确定删除？", "confirm true", true},
      {"confirm-button", R"("accept": false,"promptText": "")", "确定删除？", "confirm false", false},
      {"prompt-button", R"("accept": true,"promptText": "张三 \"Z\"")", "你的名字？", "prompt 张三 \"Z\"", true},
  };
  for (const Case& c : cases) {
    listener.Clear();
    Resp(Command("Click", std::string(R"(["//button[@id=')") + c.button + R"(']"])"));
    // While the dialog holds the page, its questions fail at once.
    EXPECT_TRUE(WaitUntil(
        [] {
          Json::Value reply = Exchange(Info(R"(["//div[@id='log']"])", R"(["outertext"])"));
          return reply["message"].asString() == "a JavaScript dialog is open";
        },
        milliseconds(3000)));
    Resp(std::string(R"({"call":"HandleJavaScriptDialog","args":{)") + c.answer + "}}");
    EXPECT_TRUE(WaitUntil([&] { return LogText() == c.log; }, milliseconds(3000))) << c.log;
    ASSERT_TRUE(listener.WaitForEvent());
    Json::Value event = ParseJson(listener.Events().front());
    EXPECT_EQ(event["event"].asString(), "JavascriptDialogClosed");
    EXPECT_EQ(event["code"].asInt(), 0);
    EXPECT_EQ(event["resp"]["params"]["info"]["message"].asString(), c.message);
    EXPECT_EQ(event["resp"]["params"]["result"]["result"].asBool(), c.accepted);
  }
  EXPECT_NE(Exchange(R"({"call":"HandleJavaScriptDialog","args":{"accept": true,"promptText": ""}})")["code"].asInt(),
            0);
  BrowserEnvironment::bridge()->AddEventListener(nullptr);
}

// The extension comes back by itself when the bridge serves again: at once, and, as
// between two nodes of a run, after a while with no bridge at all (each node's
// interpreter serves its own), within a few seconds.
TEST(Extension, ReconnectsWhenTheBridgeServesAgain) {
  ICalvorCom* bridge = BrowserEnvironment::bridge();
  auto connected = [bridge] {
    VARIANT_BOOL answer = VARIANT_FALSE;
    return SUCCEEDED(bridge->IsConnected(&answer)) && answer == VARIANT_TRUE;
  };
  for (auto gap : {milliseconds(0), milliseconds(8000)}) {
    ASSERT_EQ(bridge->StopServer(), S_OK);
    EXPECT_FALSE(connected());
    std::this_thread::sleep_for(gap);
    ASSERT_EQ(bridge->StartServer(0), S_OK);
    ASSERT_TRUE(WaitUntil(connected, milliseconds(3000))) << "after " << gap.count() << " ms without a bridge";
    EXPECT_EQ(Resp(R"({"call":"GetCurrentTabInfo","args":{}})")["status"].asString(), "complete");
  }
}

// Another local user who takes the bridge's port while no bridge serves learns nothing of
// the secret, and the extension carries out none of its commands; the bridge serves again
// right after.
TEST(Extension, AStrangerOnThePortGetsNoSecretAndIsNotObeyed) {
  ICalvorCom* bridge = BrowserEnvironment::bridge();
  auto connected = [bridge] {
    VARIANT_BOOL answer = VARIANT_FALSE;
    return SUCCEEDED(bridge->IsConnected(&answer)) && answer == VARIANT_TRUE;
  };
  const std::string notes = R"(["//textarea[@id='notes']"])";
  const std::string before = Resp(Info(notes, R"(["value"])"))["value"].asString();
  std::ifstream secret_file(VL_STAGE_DIR "/vl_chrome_extention/bridge.secret");
  std::string secret;
  ASSERT_TRUE(std::getline(secret_file, secret));

  ASSERT_EQ(bridge->StopServer(), S_OK);
  std::string record;
  {
    FILE* fake =
        ::popen("runuser -u nobody -- python3 " VL_SOURCE_DIR "/client/web/calvor/tests/fake_bridge.py 30755 3", "r");
    ASSERT_NE(fake, nullptr);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, fake)) > 0;) record.append(buffer, n);
    EXPECT_EQ(::pclose(fake), 0);
  }
  ASSERT_EQ(bridge->StartServer(0), S_OK);
  ASSERT_TRUE(WaitUntil(connected, milliseconds(3000)));

  Json::Value fake = ParseJson(record);
  ASSERT_TRUE(fake.isObject()) << record;
  EXPECT_NE(fake["uid"].asUInt(), ::getuid());
  EXPECT_EQ(record.find(secret), std::string::npos) << record;
  // Our extension's connections: any other browser on this machine with an extension of
  // old presents its own secret in the address, and is not what this test judges.
  int ours = 0;
  bool hello = false;
  for (const Json::Value& connection : fake["connections"]) {
    if (connection["head"].asString().rfind("GET / ", 0) != 0) continue;
    ++ours;
    for (const Json::Value& message : connection["messages"]) {
      hello = hello || message.asString().find("\"hello\"") != std::string::npos;
      EXPECT_EQ(message.asString().find("\"tag\""), std::string::npos) << "answered a stranger: " << message;
    }
  }
  EXPECT_GT(ours, 0) << "the extension never came: the test shows nothing";
  EXPECT_TRUE(hello) << record;
  EXPECT_EQ(Resp(Info(notes, R"(["value"])"))["value"].asString(), before);
}

}  // namespace
