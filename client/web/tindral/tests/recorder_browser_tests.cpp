// A recording in headed Chromium with the extension, on a display of its own: the
// recorder made through its class factory, the real hook host, presses and typing by
// XTest on a loopback fixture, the steps at a callback window of the test.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/tindral/itindralcom.h"
#include "client/web/tindral/tests/recorder_testkit.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"
#include "platform/imaging/codec.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/user/winuser.h"
#include "platform/xml/xml_dom.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

using namespace recorder_testkit;

class RecorderBrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new CPrivateDisplay;
    lock_ = new calvor_testkit::BridgePortLock;
    http_ = new calvor_testkit::FixtureHttpServer(VL_SOURCE_DIR "/client/web/tindral/tests/fixtures");
  }
  static void TearDownTestSuite() {
    delete http_;
    delete lock_;
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(display_->ok());
    g_received = Received();
    m_folder = fs::temp_directory_path() / ("tindral-rec-" + std::to_string(getpid()));
    InstallStage(m_folder, VL_STAGE_DIR, VL_SOURCE_DIR "/client/web/tindral/Event.xml");
    std::ofstream(m_folder / "Config" / "Config.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><LOG logLevel=\"TRACE\"/>"
           "<BROWSER runtime=\"chrome.exe\"><item name=\"chrome.exe\" path=\"/usr/bin/chromium\"/></BROWSER></root>";
    // A profile of each test's own: the last test's browser may still be going, and a
    // start on its profile would hand the address over to it.
    m_profile = (m_folder / ("profile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                    .string();
    setenv("VL_CHROME_USER_DATA_DIR", m_profile.c_str(), 1);
    unsetenv("VL_CHROME_HEADLESS");
  }

  void TearDown() override {
    if (m_recorder) {
      LONG window = 0;
      if (m_recordWindow) PostMessage(m_recordWindow, WM_END_RECORD, 0, 0);
      Pump(milliseconds(500));
      (void)window;
      m_recorder.Release();
    }
    if (m_callback) DestroyWindow(m_callback);
    if (m_ide) DestroyWindow(m_ide);
    KillBrowser();
    if (!HasFailure()) fs::remove_all(m_folder);  // else its log stays to be read
  }

  void WriteRecordOptions(int record_on_any, const std::string& url) {
    std::ofstream(m_folder / "Config" / "Record.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"" << record_on_any
        << "\"><webedit click_record=\"0\"/><current_url url=\"" << url << "\"/><history/></web></root>";
  }

  // Makes the recorder through the library's class factory and begins a recording.
  void Begin() {
    RecorderWindows windows;
    ASSERT_TRUE(MakeRecorder(m_folder, &windows));
    m_recorder = windows.recorder;
    m_callback = windows.callback;
    m_ide = windows.ide;
    m_recordWindow = windows.record;
    ASSERT_TRUE(PostMessage(m_recordWindow, WM_BEGIN_RECORD, 0, 0));
  }

  CCalvorManager* Bridge() {
    if (!m_loader) m_loader = std::make_unique<CCalvorManager>((m_folder / "Calvor.so").string());
    return m_loader.get();
  }

  bool WaitForTitle(const std::wstring& title) { return calvor_testkit::WaitForTabTitle(Bridge(), title, PumpFor); }

  // The centre of an element on the screen.
  POINT ScreenCentre(const std::wstring& layers) {
    RECT rect{};
    EXPECT_TRUE(CChromeCommon::GetElementRect(Bridge(), layers, &rect)) << WideToUtf8(layers);
    return POINT{m_origin.x + (rect.left + rect.right) / 2, m_origin.y + (rect.top + rect.bottom) / 2};
  }

  // Measures where the viewport lies from a real pointer move over the page.
  void MeasureViewport() { ASSERT_TRUE(calvor_testkit::MeasureViewportOrigin(Bridge(), &m_origin, PumpFor)); }

  std::wstring Clicks(const std::wstring& layers) {
    std::wstring value;
    CChromeCommon::QueryElementAttr(Bridge(), layers, L"data-clicks", &value);
    return value;
  }

  // The recorder hands a press on to the page after it has made the step: the count is
  // awaited (5 s at most), then read again to see that the press came once.
  void ExpectClicks(const std::wstring& layers, const std::wstring& expected) {
    EXPECT_TRUE(PumpUntil([&] { return Clicks(layers) == expected; }, seconds(5))) << WideToUtf8(Clicks(layers));
    Pump(milliseconds(300));
    EXPECT_EQ(Clicks(layers), expected);
  }

  // Presses the element and waits until `count` steps in all have arrived.
  void PressAndWait(const std::wstring& layers, size_t count) {
    POINT at = ScreenCentre(layers);
    ClickAt(at.x, at.y);
    ASSERT_TRUE(PumpUntil([&] { return g_received.steps.size() >= count; }, seconds(10)))
        << WideToUtf8(layers) << " gave " << g_received.steps.size() << " steps, the last "
        << WideToUtf8(g_received.steps.back().text);
  }

  void KillBrowser() { calvor_testkit::KillChromiumOfProfile(m_profile); }

  static CPrivateDisplay* display_;
  static calvor_testkit::BridgePortLock* lock_;
  static calvor_testkit::FixtureHttpServer* http_;
  fs::path m_folder;
  std::string m_profile;
  CComPtr<ITindralCom> m_recorder;
  HWND m_callback = nullptr;
  HWND m_ide = nullptr;
  HWND m_recordWindow = nullptr;
  std::unique_ptr<CCalvorManager> m_loader;
  POINT m_origin{};
};

CPrivateDisplay* RecorderBrowserTest::display_ = nullptr;
calvor_testkit::BridgePortLock* RecorderBrowserTest::lock_ = nullptr;
calvor_testkit::FixtureHttpServer* RecorderBrowserTest::http_ = nullptr;

TEST_F(RecorderBrowserTest, PressesTypingChoicesAndDialogsBecomeSteps) {
  const std::string url = http_->Url("/record.html");
  WriteRecordOptions(0, url);
  Begin();
  ASSERT_TRUE(PumpUntil([] { return g_received.ready > 0 || g_received.failed > 0; }, seconds(60)));
  ASSERT_EQ(g_received.failed, 0);
  EXPECT_EQ(g_received.statuses, (std::vector<std::wstring>{RECORD_STATUS_CONNECTING, RECORD_STATUS_CHROME_READY}));
  ASSERT_EQ(g_received.steps.size(), 1u);
  EXPECT_EQ(g_received.steps[0].text, L"Open(" + Utf8ToWide(url) + L")");
  EXPECT_EQ(ObjectClasses(g_received.steps[0].xml), (std::vector<std::wstring>{L"Browser"}));
  EXPECT_EQ(LastObjectAttribute(g_received.steps[0].xml, L"ObjImage"), L"chrome.png");
  ASSERT_TRUE(WaitForTitle(L"recording fixture"));
  MeasureViewport();

  const std::wstring count = L"\"//button[@id='count']\"";
  ASSERT_NO_FATAL_FAILURE(PressAndWait(count, 2));
  EXPECT_EQ(g_received.steps[1].text, L"SimuClick()");
  EXPECT_EQ(ObjectClasses(g_received.steps[1].xml), (std::vector<std::wstring>{L"Browser", L"Page", L"WebButton"}));
  ExpectClicks(count, L"1");  // the user's press reached the page once
  {
    // The element's own picture is the green button; the background is the page.
    fs::path cache = m_folder / "cache";
    CPixelBitmap element, page;
    ASSERT_TRUE(LoadImageFile((cache / WideToUtf8(LastObjectAttribute(g_received.steps[1].xml, L"ObjImage"))).string(),
                              &element));
    ASSERT_TRUE(
        LoadImageFile((cache / WideToUtf8(LastObjectAttribute(g_received.steps[1].xml, L"BgImage"))).string(), &page));
    ARGB pixel = element.GetPixel(8, element.Height() / 2);
    EXPECT_LT(ArgbR(pixel), 60);
    EXPECT_GT(ArgbG(pixel), 120);
    EXPECT_LT(ArgbB(pixel), 60);
    EXPECT_GT(page.Width(), element.Width());
  }

  // Typed text comes as one step at the next press, before that press's own step.
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//input[@id='name']\"", 2));
  Pump(milliseconds(800));
  EXPECT_EQ(g_received.steps.size(), 2u);
  TypeText("xy");
  Pump(milliseconds(300));
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//input[@id='agree']\"", 4));
  ASSERT_GE(g_received.steps.size(), 4u);
  EXPECT_EQ(g_received.steps[2].text, L"Set(oldxy)");
  EXPECT_EQ(ObjectClasses(g_received.steps[2].xml).back(), L"WebEdit");
  EXPECT_EQ(g_received.steps[3].text, L"Set(yes)");
  EXPECT_EQ(ObjectClasses(g_received.steps[3].xml).back(), L"WebCheckBox");

  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//input[@id='news']\"", 5));
  EXPECT_EQ(g_received.steps.back().text, L"Set(no)");
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//input[@id='yes']\"", 6));
  EXPECT_EQ(g_received.steps.back().text, L"Select()");

  // A list choice made in its pop-up comes at the next press.
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//select[@id='color']\"", 6));
  Pump(milliseconds(800));
  TypeKey(VK_DOWN);
  TypeKey(VK_RETURN);
  Pump(milliseconds(500));
  ASSERT_NO_FATAL_FAILURE(PressAndWait(count, 8));
  ASSERT_GE(g_received.steps.size(), 8u);
  EXPECT_EQ(g_received.steps[6].text, L"Select(Red)");
  EXPECT_EQ(ObjectClasses(g_received.steps[6].xml).back(), L"WebList");
  EXPECT_EQ(g_received.steps[7].text, L"SimuClick()");
  ExpectClicks(count, L"2");

  // A prompt: the press, then the dialog answered with its text.
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//button[@id='prompt']\"", 9));
  EXPECT_EQ(g_received.steps.back().text, L"SimuClick()");
  Pump(milliseconds(800));
  TypeText("ann");
  TypeKey(VK_RETURN);
  ASSERT_TRUE(PumpUntil([] { return g_received.steps.size() >= 10; }, seconds(10)));
  EXPECT_EQ(g_received.steps[9].text, L"JsClick()");
  EXPECT_EQ(ObjectClasses(g_received.steps[9].xml), (std::vector<std::wstring>{L"WebDialog"}));
  EXPECT_NE(g_received.steps[9].xml.find(L"value=\"ann\""), std::wstring::npos) << WideToUtf8(g_received.steps[9].xml);

  // An element in a frame is described under its Frame.
  const std::wstring inside = L"\"//iframe[@id='inner']\",\"//button[@id='inside']\"";
  ASSERT_NO_FATAL_FAILURE(PressAndWait(inside, 11));
  EXPECT_EQ(ObjectClasses(g_received.steps[10].xml),
            (std::vector<std::wstring>{L"Browser", L"Page", L"Frame", L"WebButton"}));
  ExpectClicks(inside, L"1");

  // Nothing is recorded while paused.
  PostMessage(m_recordWindow, WM_PAUSE_RECORD, 0, 0);
  Pump(milliseconds(1500));
  POINT at = ScreenCentre(count);
  ClickAt(at.x, at.y);
  Pump(milliseconds(1500));
  EXPECT_EQ(g_received.steps.size(), 11u);
  EXPECT_EQ(Clicks(count), L"3");
  PostMessage(m_recordWindow, WM_RESUME_RECORD, 0, 0);
  Pump(milliseconds(3000));

  // A link is described as it was before the page went.
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"\"//a[@id='next']\"", 12));
  EXPECT_EQ(g_received.steps.back().text, L"SimuClick()");
  EXPECT_EQ(ObjectClasses(g_received.steps.back().xml).back(), L"Link");
  EXPECT_TRUE(WaitForTitle(L"next page"));

  PostMessage(m_recordWindow, WM_END_RECORD, 0, 0);
  Pump(milliseconds(500));
  EXPECT_FALSE(IsWindow(m_recordWindow));
  m_recordWindow = nullptr;
  EXPECT_EQ(g_received.failed, 0);
}

TEST_F(RecorderBrowserTest, AChosenFileBecomesSetWithItsFullPath) {
  const std::string url = http_->Url("/record.html");
  WriteRecordOptions(0, url);
  Begin();
  ASSERT_TRUE(PumpUntil([] { return g_received.ready > 0 || g_received.failed > 0; }, seconds(60)));
  ASSERT_EQ(g_received.failed, 0);
  ASSERT_TRUE(WaitForTitle(L"recording fixture"));
  MeasureViewport();

  const std::wstring count = L"\"//button[@id='count']\"";
  ASSERT_NO_FATAL_FAILURE(PressAndWait(count, 2));

  // The press on the file input records no click: a run could not answer the chooser.
  const std::wstring upload = L"\"//input[@id='upload']\"";
  POINT at = ScreenCentre(upload);
  ClickAt(at.x, at.y);
  Pump(milliseconds(1500));
  ASSERT_EQ(g_received.steps.size(), 2u) << WideToUtf8(g_received.steps.back().text);

  // The browser takes the file as the chooser would give it; the path comes at the next press.
  const fs::path file = m_folder / "chosen file 报告.txt";
  std::ofstream(file) << "report";
  ASSERT_TRUE(CChromeCommon::SetText(Bridge(), upload, Utf8ToWide(file.string())));
  Pump(milliseconds(500));
  ASSERT_NO_FATAL_FAILURE(PressAndWait(count, 4));
  EXPECT_EQ(g_received.steps[2].text, L"Set(" + Utf8ToWide(file.string()) + L")");
  EXPECT_EQ(ObjectClasses(g_received.steps[2].xml).back(), L"WebFile");
  EXPECT_EQ(g_received.steps[3].text, L"SimuClick()");
}

TEST_F(RecorderBrowserTest, OnTheOpenPageWithoutTheExtensionNothingOpensAndTheRecordingFails) {
  WriteRecordOptions(1, http_->Url("/record.html"));
  // No browser is opened, so the extension never connects: the recording fails after its wait.
  Begin();
  ASSERT_TRUE(PumpUntil([] { return g_received.ready > 0 || g_received.failed > 0; }, seconds(30)));
  EXPECT_EQ(g_received.failed, 1);
  EXPECT_EQ(g_received.ready, 0);
  EXPECT_TRUE(g_received.steps.empty());
  EXPECT_EQ(g_received.statuses, (std::vector<std::wstring>{RECORD_STATUS_CONNECTING}));
}

}  // namespace
