#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/common/text/base64.h"
#include "client/web/tindral/chromedialogsink.h"
#include "client/web/tindral/chromepress.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/ielisteners.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/xml/xml_dom.h"

namespace {

std::wstring WriteFile(const std::string& name, const std::string& text) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("tindral-" + name);
  std::ofstream(path) << text;
  return Utf8ToWide(path.string());
}

TEST(EventConfig, FirstTypeOfANameCountsAndOnlyRecordOneListens) {
  CEventHandle* events = CEventHandle::GetInstance();
  ASSERT_TRUE(events->LoadEventConfigFile(WriteFile("events.xml", R"(<XML>
      <Type Name="WebList"><Event Name="onchange" Record="1"/><Event Name="onclick" Record="true"/></Type>
      <Type Name="WebList"><Event Name="onfocus" Record="1"/></Type>
      <Other Name="WebEdit"><Any Name="onchange"/></Other></XML>)")));
  const struct {
    const wchar_t* type;
    const wchar_t* event;
    bool recorded;
  } cases[] = {{L"WebList", L"onchange", true},  {L"WebList", L"onclick", false},  {L"WebList", L"onfocus", false},
               {L"weblist", L"onchange", false}, {L"WebEdit", L"onchange", false}, {L"WebTable", L"onclick", false}};
  for (const auto& c : cases)
    EXPECT_EQ(events->IsEventRecorded(c.type, c.event), c.recorded) << WideToUtf8(c.type) << " " << WideToUtf8(c.event);
  CEventHandle::EventList list;
  ASSERT_TRUE(events->GetEvents(L"WebEdit", &list));
  EXPECT_EQ(list, (CEventHandle::EventList{{L"onchange", L""}}));

  // A file without its base node, or none at all, keeps the table.
  EXPECT_FALSE(events->LoadEventConfigFile(WriteFile("nobase.xml", "<Events/>")));
  EXPECT_FALSE(events->LoadEventConfigFile(L"/nonexistent/Event.xml"));
  EXPECT_TRUE(events->IsEventRecorded(L"WebList", L"onchange"));
  CEventHandle::FreeInstance();
}

// The steps a listened event gives by its name, the model it came by and the element's
// kind; reads of a page that cannot answer leave a check box unchecked and a list or file
// without a step.
TEST(ListenedEvents, StepsByEventNameModelAndKind) {
  const struct {
    const wchar_t* event;
    const wchar_t* type;
    bool older;
    const wchar_t* step;
  } cases[] = {
      {L"click", L"WebButton", false, L"SimuClick()"},
      {L"onclick", L"WebButton", true, L"SimuClick()"},
      {L"click", L"WebButton", true, L""},
      {L"mousedown", L"WebElement", false, L"SimuClick()"},
      {L"mouseup", L"WebElement", false, L""},
      {L"mouseup", L"WebElement", true, L"SimuClick()"},
      {L"dblclick", L"Link", false, L"DoubleClick()"},
      {L"ondblclick", L"Link", true, L"DoubleClick()"},
      {L"click", L"WebTable", false, L"SimuClick()"},
      {L"onclick", L"WebTable", true, L""},
      {L"change", L"WebRadio", false, L"Select()"},
      {L"onchange", L"WebRadio", true, L"Select()"},
      {L"change", L"WebCheckBox", false, L"Set(no)"},
      {L"onchange", L"WebList", true, L""},
      {L"change", L"WebFile", false, L""},
      {L"onfocus", L"WebEdit", true, L""},
  };
  for (const auto& c : cases) {
    ListenedEvent listened{c.event, c.type, nullptr, L"o.jpg", L"b.jpg"};
    EXPECT_EQ(ListenedStepText(listened, nullptr, c.older), c.step)
        << WideToUtf8(c.event) << " " << WideToUtf8(c.type) << " " << c.older;
  }
}

TEST(EventConfig, TheShippedFileListensToListAndFileChanges) {
  CEventHandle* events = CEventHandle::GetInstance();
  ASSERT_TRUE(events->LoadEventConfigFile(Utf8ToWide(VL_SOURCE_DIR "/client/web/tindral/Event.xml")));
  EXPECT_TRUE(events->IsEventRecorded(L"WebList", L"onchange"));
  EXPECT_TRUE(events->IsEventRecorded(L"WebFile", L"onchange"));
  CEventHandle::FreeInstance();
}

class DialogSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_loader = std::make_unique<CCalvorManager>(VL_STAGE_DIR "/Calvor.so");
    ASSERT_NE(m_loader->GetBridgeObject(), nullptr);
    ASSERT_TRUE(SUCCEEDED(CreateComObject<CChromeDialogSink>(&m_sink)));
    Sink()->SetBridge(m_loader.get(), nullptr);
  }
  CChromeDialogSink* Sink() { return static_cast<CChromeDialogSink*>(m_sink.p); }

  // The WebDialog's property values of a report's step; empty when no step is made.
  std::map<std::wstring, std::wstring> Properties(const std::string& report, HRESULT* hr) {
    ChromeDialogStep step;
    *hr = Sink()->MakeStep(report, &step);
    std::map<std::wstring, std::wstring> values;
    if (step.xml.empty()) return values;
    EXPECT_EQ(step.text, L"JsClick()");
    XmlDocument document;
    EXPECT_EQ(XmlDocument::LoadXml(step.xml, &document), S_OK);
    XmlNodeList objects = document.AsNode().SelectNodes(L"/Root/Object[@class='WebDialog']");
    EXPECT_EQ(objects.Length(), 1);
    XmlNodeList items = document.AsNode().SelectNodes(L"/Root/Object/Properties/item");
    for (long i = 0; i < items.Length(); ++i) {
      std::wstring name, value;
      items.Item(i).GetAttribute(L"name", &name);
      items.Item(i).GetAttribute(L"value", &value);
      values[name] = value;
    }
    return values;
  }

  std::unique_ptr<CCalvorManager> m_loader;
  CComPtr<IChromeDialogSink> m_sink;
};

TEST_F(DialogSinkTest, APromptKeepsItsAnswerAndTheFlagFollowsTheResult) {
  HRESULT hr;
  auto prompt = Properties(
      R"({"code":0,"resp":{"params":{"info":{"message":"名字?","type":"prompt"},"result":{"result":true,"userInput":"张三 \"x\""}}}})",
      &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(prompt[L"promptText"], L"张三 \"x\"");
  EXPECT_EQ(prompt[L"accept"], L"true");

  auto confirm = Properties(R"({"resp":{"params":{"info":{"message":"Delete?"},"result":{"result":"yes"}}}})", &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(confirm[L"promptText"], L"");  // the message is not an answer
  EXPECT_EQ(confirm[L"accept"], L"false");
}

TEST_F(DialogSinkTest, ReportsWithoutADialogMakeNoStep) {
  const struct {
    const char* report;
    HRESULT hr;
  } cases[] = {{"not json", S_OK},
               {R"({"code":5,"message":"tab gone"})", S_OK},
               {R"({"code":0,"resp":{"params":null}})", S_FALSE},
               {R"({"code":0,"resp":{"params":{"result":{"result":true}}}})", S_FALSE}};
  for (const auto& c : cases) {
    HRESULT hr;
    EXPECT_TRUE(Properties(c.report, &hr).empty()) << c.report;
    EXPECT_EQ(hr, c.hr) << c.report;
  }
}

TEST_F(DialogSinkTest, AReportThatIsNotTextIsRefused) {
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 3;
  DISPPARAMS none = {};
  EXPECT_EQ(m_sink->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &none, &number, nullptr, nullptr), S_FALSE);
}

// A screenshot whose element area (20,10)-(60,30) in CSS pixels is green on white, at a
// pixel ratio of 1.5.
TEST(PressImages, BothPicturesComeFromTheScreenshotAtThePixelRatio) {
  CPixelBitmap page(200, 100, MakeArgb(255, 255, 255, 255));
  for (int y = 15; y < 45; ++y)
    for (int x = 30; x < 90; ++x) page.SetPixel(x, y, MakeArgb(255, 0, 200, 0));
  std::vector<BYTE> png;
  ASSERT_TRUE(EncodePng(page, &png));
  ChromePressRecord record;
  record.x = 20;
  record.y = 10;
  record.width = 40;
  record.height = 20;
  record.devicePixelRatio = 1.5;
  record.screenshot = CBase64::Encode(png.data(), static_cast<int>(png.size()));

  std::wstring object, background;
  ASSERT_TRUE(SavePressImages(record, &object, &background));
  EXPECT_EQ(object.rfind(L"Object", 0), 0u);
  EXPECT_EQ(background.rfind(L"Bg", 0), 0u);
  CPixelBitmap element, framed;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(CWebCapture::CacheFolder() + L"/" + object), &element));
  ASSERT_TRUE(LoadImageFile(WideToUtf8(CWebCapture::CacheFolder() + L"/" + background), &framed));
  EXPECT_EQ(element.Width(), 60);
  EXPECT_EQ(element.Height(), 30);
  ARGB middle = element.GetPixel(30, 15);
  EXPECT_LT(ArgbR(middle), 60);
  EXPECT_GT(ArgbG(middle), 150);
  EXPECT_EQ(framed.Width(), 200);
  ARGB edge = framed.GetPixel(31, 28);  // the red frame on the element's left edge
  EXPECT_GT(ArgbR(edge), 180);
  EXPECT_LT(ArgbG(edge), 90);

  record.screenshot = "not a picture";
  EXPECT_FALSE(SavePressImages(record, &object, &background));
}

}  // namespace
