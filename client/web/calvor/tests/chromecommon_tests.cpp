// The command layer and the object descriptions against the real extension, through
// Calvor.so as the loader gives it.
#include <gtest/gtest.h>

#include <chrono>

#include "client/web/calvor/tests/browser_environment.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/xml/xml_dom.h"

namespace {

using calvor_testkit::WaitUntil;
using std::chrono::milliseconds;

const LayerPath kDeep = {L"//iframe[@id='outer']", L"//iframe[@id='inner']", L"//input[@id='deep']"};

std::wstring Text(const LayerPath& layers) {
  std::wstring text;
  FormatLayers(layers, text);
  return text;
}

CCalvorManager* Loader() { return BrowserEnvironment::loader(); }

std::wstring Attr(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

XmlNode Parse(const std::wstring& xml) {
  XmlDocument document;
  EXPECT_EQ(XmlDocument::LoadXml(xml, &document), S_OK);
  return document.DocumentElement();
}

std::wstring ItemValue(const XmlNode& object, const wchar_t* name) {
  return Attr(object.SelectSingleNode(std::wstring(L"Properties/item[@name='") + name + L"']"), L"value");
}

TEST(ChromeCommon, ElementFactsAndPositions) {
  EXPECT_TRUE(CChromeCommon::WaitConnected(Loader()));
  EXPECT_TRUE(CChromeCommon::WaitDocReady(Loader(), 5000));

  BOOL exists = FALSE;
  ASSERT_TRUE(CChromeCommon::IsElementExists(Loader(), Text(kDeep), &exists));
  EXPECT_TRUE(exists);
  ASSERT_TRUE(CChromeCommon::IsElementExists(Loader(), Text({L"//input[@id='none']"}), &exists));
  EXPECT_FALSE(exists);

  std::wstring tag, type;
  LONG x = -1, y = -1, width = -1, height = -1;
  ASSERT_TRUE(CChromeCommon::GetChromeElementInfo(Loader(), kDeep, &tag, &type, &x, &y, &width, &height));
  EXPECT_EQ(tag, L"input");
  EXPECT_EQ(type, L"text");
  EXPECT_GT(width, 0);
  RECT rect = {};
  ASSERT_TRUE(CChromeCommon::GetElementRect(Loader(), Text(kDeep), &rect));
  EXPECT_EQ(rect.left, x);
  EXPECT_EQ(rect.top, y);
  EXPECT_EQ(rect.right - rect.left, width);

  LayerPath found = {L"stale entry"};
  ASSERT_TRUE(CChromeCommon::GetChromeElementLayers(Loader(), x + width / 2, y + height / 2, &found));
  EXPECT_EQ(found, kDeep);
}

TEST(ChromeCommon, TextsAndStatesRoundTrip) {
  const std::wstring typed = L"张三 \"引号\" \\ 第二行\n结束";
  const std::wstring notes = Text({L"//textarea[@id='notes']"});
  ASSERT_TRUE(CChromeCommon::SetText(Loader(), notes, typed));
  std::wstring value;
  ASSERT_TRUE(CChromeCommon::QueryElementAttr(Loader(), notes, L"value", &value));
  EXPECT_EQ(value, typed);

  ASSERT_TRUE(CChromeCommon::Select(Loader(), Text({L"//select[@id='city']"}), L"北京"));
  ASSERT_TRUE(CChromeCommon::GetChromeElementAttr(Loader(), {L"//select[@id='city']"}, L"value", &value));
  EXPECT_EQ(value, L"bj");

  // "checked" names the state a click would give for the recorder, the state now for checks.
  const std::wstring agree = Text({L"//input[@id='agree']"});
  ASSERT_TRUE(CChromeCommon::SetChecked(Loader(), agree, TRUE));
  std::wstring after_click, now;
  ASSERT_TRUE(CChromeCommon::QueryElementAttr(Loader(), agree, L"checked", &after_click));
  ASSERT_TRUE(CChromeCommon::QueryElementAttr(Loader(), agree, L"checked", &now, CheckedReading::Now));
  EXPECT_EQ(after_click, L"no");
  EXPECT_EQ(now, L"yes");
  ASSERT_TRUE(CChromeCommon::SetChecked(Loader(), agree, FALSE));
  ASSERT_TRUE(CChromeCommon::QueryElementAttr(Loader(), agree, L"checked", &now, CheckedReading::Now));
  EXPECT_EQ(now, L"no");

  // An answer of another kind leaves the value as it was.
  std::wstring kept = L"kept";
  ASSERT_TRUE(CChromeCommon::QueryElementAttr(Loader(), agree, L"width", &kept));
  EXPECT_EQ(kept, L"kept");

  EXPECT_TRUE(CChromeCommon::Focus(Loader(), Text({L"//input[@id='secret']"})));
  EXPECT_TRUE(CChromeCommon::Click(Loader(), Text({L"//button[@id='go']"})));
  EXPECT_TRUE(CChromeCommon::RestoreZoom(Loader()));
  EXPECT_TRUE(CChromeCommon::MaxWindow(Loader()));
  std::string image;
  ASSERT_TRUE(CChromeCommon::GetChromeBg(Loader(), &image));
  EXPECT_EQ(image.rfind("iVBORw0KGgo", 0), 0u);
  ChromeViewportInfo viewport;
  ASSERT_TRUE(CChromeCommon::GetViewportInfo(Loader(), &viewport));
  EXPECT_EQ(viewport.devicePixelRatio, 1.0);
  EXPECT_GT(viewport.viewportWidth, 0);
}

TEST(ChromeCommon, FailuresAreReportedAndNothingIsInjected) {
  calvor_testkit::LogCapture log;
  EXPECT_FALSE(CChromeCommon::Click(Loader(), Text({L"//button[@id='missing']"})));
  EXPECT_NE(log.Text().find("element not found"), std::string::npos);

  // A stored layers text that would add members of its own is refused before sending.
  EXPECT_FALSE(CChromeCommon::Click(Loader(), L"\"//a\"]},\"call\":\"CloseTab\",\"x\":[\""));
  EXPECT_NE(log.Text().find("invalid layers text."), std::string::npos);
  EXPECT_FALSE(CChromeCommon::CloseTab(Loader(), L"Title", L"夹具页面", 1));  // kinds are exact
  std::wstring title, url, status;
  ASSERT_TRUE(CChromeCommon::GetCurrentTabInfo(Loader(), &title, &url, &status));
  EXPECT_EQ(title, L"夹具页面 \"top\"");

  EXPECT_FALSE(CChromeCommon::HandleJavaScriptDialog(Loader(), L"", L"true"));  // no dialog is open
  EXPECT_FALSE(CChromeCommon::Click(nullptr, Text({L"//button[@id='go']"})));
}

TEST(ChromeCommon, TypedTextsAreNotLoggedInClear) {
  calvor_testkit::LogCapture log;  // every level, here and in the bridge
  const std::wstring secret =
      L"hunter2-" + std::to_wstring(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::wstring field = Text({L"//input[@id='secret']"});
  ASSERT_TRUE(CChromeCommon::SetText(Loader(), field, secret));
  std::wstring value;
  ASSERT_TRUE(CChromeCommon::QueryElementAttr(Loader(), field, L"value", &value));
  EXPECT_EQ(value, secret);
  std::string narrow(secret.begin(), secret.end());
  std::string bridge_log = calvor_testkit::ReadFolderFiles(VL_STAGE_DIR "/log");
  EXPECT_NE(bridge_log.find("\"call\":\"SetText\""), std::string::npos);
  EXPECT_EQ(bridge_log.find(narrow), std::string::npos);
  EXPECT_EQ(log.Text().find(narrow), std::string::npos);
}

TEST(ChromeDescription, ElementXmlFromItsTemplate) {
  struct Case {
    const wchar_t* tag;
    const wchar_t* type;
    LayerPath layers;
    const wchar_t* class_name;
    const wchar_t* text;
  } cases[] = {
      {L"input", L"text", kDeep, L"WebEdit", L""},
      {L"a", L"", {L"//a[@id='link']"}, L"Link", L"下一页"},
      {L"input", L"file", {L"//input[@id='upload']"}, L"WebFile", L""},
      {L"iframe", L"", {L"//iframe[@id='outer']"}, L"Frame", L""},
  };
  for (const Case& c : cases) {
    CComBSTR xml;
    ASSERT_EQ(
        BrowserEnvironment::bridge()->GetElementXml(CComBSTR(c.tag), CComBSTR(c.type), CComBSTR(Text(c.layers)), &xml),
        S_OK)
        << c.class_name;
    XmlNode object = Parse(xml.ToWide());
    EXPECT_EQ(Attr(object, L"class"), c.class_name);
    EXPECT_EQ(Attr(object, L"text"), c.text) << c.class_name;
    EXPECT_EQ(Attr(object, L"name").size(), 38u);
    EXPECT_EQ(ItemValue(object, L"html tag"), c.tag);
    EXPECT_EQ(ItemValue(object, L"xpath"), Text(c.layers));
    EXPECT_EQ(ItemValue(object, L"index"), L"0");
  }
  CComBSTR none;
  EXPECT_EQ(BrowserEnvironment::bridge()->GetElementXml(CComBSTR(L"input"), CComBSTR(L"text"),
                                                        CComBSTR(Text({L"//input[@id='missing']"})), &none),
            E_FAIL);
}

TEST(ChromeDescription, TreeFromTheBrowserDown) {
  struct Case {
    LayerPath layers;
    const wchar_t* tag;
    std::vector<std::wstring> classes;
  } cases[] = {
      {kDeep, L"input", {L"Browser", L"Page", L"Frame", L"WebEdit"}},
      {{L"//button[@id='go']"}, L"button", {L"Browser", L"Page", L"WebButton"}},
  };
  for (const Case& c : cases) {
    std::wstring xml;
    RECT rect = {10, 20, 110, 50};
    ASSERT_TRUE(CChromeCommon::GetChromeEleXML(Loader(), c.layers, c.tag, L"", rect, &xml, L"Object1.jpg", L"Bg1.jpg"));
    XmlNode root = Parse(xml);
    EXPECT_EQ(root.NodeName(), L"Root");
    XmlNode level = root;
    for (const std::wstring& class_name : c.classes) {
      level = level.SelectSingleNode(L"Object");
      ASSERT_FALSE(level.IsNull()) << class_name;
      EXPECT_EQ(Attr(level, L"class"), class_name);
    }
    EXPECT_EQ(Attr(level, L"ObjImage"), L"Object1.jpg");
    EXPECT_EQ(Attr(level, L"BgImage"), L"Bg1.jpg");
    EXPECT_EQ(Attr(root.SelectSingleNode(L"Object"), L"ObjImage"), L"");
    if (c.layers.size() > 1) {
      std::wstring parent;
      FormatParentLayers(c.layers, parent);
      EXPECT_EQ(ItemValue(root.SelectSingleNode(L"Object/Object/Object"), L"xpath"), parent);
    }
  }
  // An element the bridge cannot describe leaves no tree.
  EXPECT_EQ(CChromeCommon::GetWebEleXmlTree(Loader(), {L"//div[@id='missing']"}, L"div", L""), L"");
}

TEST(ChromeDescription, ClosedDialogBecomesAStep) {
  EventListener listener;
  ASSERT_EQ(BrowserEnvironment::bridge()->AddEventListener(&listener), S_OK);
  ASSERT_TRUE(CChromeCommon::Click(Loader(), Text({L"//button[@id='alert-button']"})));
  ASSERT_TRUE(
      WaitUntil([] { return CChromeCommon::HandleJavaScriptDialog(Loader(), L"", L"true"); }, milliseconds(3000)));
  ASSERT_TRUE(listener.WaitForEvent());
  BrowserEnvironment::bridge()->AddEventListener(nullptr);

  // What the recorder does with the event: describe the dialog by its text and answer.
  Json::Value event = ParseJson(listener.Events().front());
  std::string message = event["resp"]["params"]["info"]["message"].asString();
  EXPECT_EQ(message, "注意：已保存");
  CComBSTR xml;
  ASSERT_EQ(BrowserEnvironment::bridge()->GetWebDialogXml(
                CComBSTR(Utf8ToWide(message)),
                CComBSTR(event["resp"]["params"]["result"]["result"].asBool() ? L"true" : L"false"), &xml),
            S_OK);
  XmlNode dialog = Parse(xml.ToWide());
  EXPECT_EQ(Attr(dialog, L"class"), L"WebDialog");
  EXPECT_EQ(ItemValue(dialog, L"promptText"), L"注意：已保存");
  EXPECT_EQ(ItemValue(dialog, L"accept"), L"true");
}

}  // namespace
