// A recording in the headed Internet Explorer stand-in, on a display of its own: the
// recorder made through its class factory, the real hook host, presses and typing by
// XTest on a loopback fixture; the stand-in holds each press while the recorder reads the
// page, and the page still gets every press once.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "client/web/calvor/testkit/testkit.h"
#include "client/web/tindral/tests/iepage_testkit.h"
#include "client/web/tindral/tests/recorder_testkit.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/input/testing/private_display.h"
#include "platform/mshtml/lib/launcher_directory.h"
#include "platform/mshtml/testing/stand_in_access.h"

namespace fs = std::filesystem;

namespace {

using namespace recorder_testkit;

class RecorderIeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new CPrivateDisplay;
    http_ = new calvor_testkit::FixtureHttpServer(VL_SOURCE_DIR "/client/web/tindral/tests/fixtures");
  }
  static void TearDownTestSuite() {
    delete http_;
    delete display_;
  }

  void SetUp() override {
    ASSERT_TRUE(display_->ok());
    g_received = Received();
    m_folder = fs::temp_directory_path() / ("tindral-ie-rec-" + std::to_string(getpid()));
    InstallStage(m_folder, VL_STAGE_DIR, VL_SOURCE_DIR "/client/web/tindral/Event.xml");
    std::ofstream(m_folder / "Config" / "Config.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><LOG logLevel=\"TRACE\"/>"
           "<BROWSER runtime=\"iexplore.exe\"><item name=\"iexplore.exe\" path=\""
        << VL_STAGE_DIR << "/iexplore\"/></BROWSER></root>";
    unsetenv("VL_IE_HEADLESS");
  }

  void TearDown() override {
    if (m_windows.recorder) {
      if (m_windows.record && IsWindow(m_windows.record)) PostMessage(m_windows.record, WM_END_RECORD, 0, 0);
      Pump(milliseconds(500));
      m_windows.recorder.Release();
    }
    if (m_windows.callback) DestroyWindow(m_windows.callback);
    if (m_windows.ide) DestroyWindow(m_windows.ide);
    std::set<pid_t> launchers;
    for (const auto& tab : vl_mshtml::ListLauncherTabs()) launchers.insert(tab.pid);
    for (pid_t pid : launchers) kill(pid, SIGTERM);
    if (!HasFailure()) fs::remove_all(m_folder);  // else its log stays to be read
  }

  void Begin(const std::string& url) {
    std::ofstream(m_folder / "Config" / "Record.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"0\"><webedit click_record=\"0\"/>"
           "<current_url url=\""
        << url << "\"/><history/></web></root>";
    ASSERT_TRUE(MakeRecorder(m_folder, &m_windows));
    ASSERT_TRUE(PostMessage(m_windows.record, WM_BEGIN_RECORD, 0, 0));
    ASSERT_TRUE(PumpUntil([] { return g_received.ready > 0 || g_received.failed > 0; }, seconds(60)));
    ASSERT_EQ(g_received.failed, 0);
    ASSERT_TRUE(iepage_testkit::AttachToFirstTab(L"recording fixture", &m_content, m_document, PumpFor));
  }

  CComPtr<IHTMLElement> Element(const wchar_t* id) { return ElementById(m_document, id); }

  POINT PageCentre(const wchar_t* id) { return iepage_testkit::PageCentre(m_document, id); }
  void PressInPage(POINT at) { iepage_testkit::PressInPage(m_content, m_document, at, PumpFor); }
  std::wstring Clicks(const wchar_t* id) { return iepage_testkit::Clicks(m_document, id); }

  // Presses the element and waits until `count` steps in all have arrived.
  void PressAndWait(const wchar_t* id, size_t count) {
    ASSERT_NO_FATAL_FAILURE(PressInPage(PageCentre(id)));
    ASSERT_TRUE(PumpUntil([&] { return g_received.steps.size() >= count; }, seconds(10)))
        << WideToUtf8(id) << " gave " << g_received.steps.size() << " steps";
  }

  // A choice in the list and a file chosen for the file input come from the elements'
  // change events, once a press bound them; the presses themselves are no steps.
  void ChooseInListAndFile(const std::string& page) {
    const std::string url = http_->Url(page);
    ASSERT_NO_FATAL_FAILURE(Begin(url));
    ASSERT_EQ(g_received.steps.size(), 1u);

    ASSERT_NO_FATAL_FAILURE(PressInPage(PageCentre(L"color")));
    Pump(milliseconds(1000));
    ASSERT_EQ(g_received.steps.size(), 1u) << WideToUtf8(g_received.steps.back().text);
    TypeKey(VK_DOWN);
    TypeKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return g_received.steps.size() >= 2; }, seconds(10)));
    EXPECT_EQ(g_received.steps[1].text, L"Select(Red)");
    EXPECT_EQ(ObjectClasses(g_received.steps[1].xml).back(), L"WebList");
    EXPECT_TRUE(fs::exists(m_folder / "cache" / WideToUtf8(LastObjectAttribute(g_received.steps[1].xml, L"ObjImage"))));

    ASSERT_NO_FATAL_FAILURE(PressInPage(PageCentre(L"upload")));
    Pump(milliseconds(1000));
    ASSERT_EQ(g_received.steps.size(), 2u) << WideToUtf8(g_received.steps.back().text);
    const fs::path file = m_folder / "chosen file 报告.txt";
    std::ofstream(file) << "report";
    ASSERT_EQ(VlSetFileInputFiles(Element(L"upload"), {Utf8ToWide(file.string())}), S_OK);
    ASSERT_TRUE(PumpUntil([] { return g_received.steps.size() >= 3; }, seconds(10)));
    EXPECT_EQ(g_received.steps[2].text, L"Set(" + Utf8ToWide(file.string()) + L")");
    EXPECT_EQ(ObjectClasses(g_received.steps[2].xml).back(), L"WebFile");

    // Listeners end with the recording: a later choice is no step.
    PostMessage(m_windows.record, WM_END_RECORD, 0, 0);
    Pump(milliseconds(500));
    m_windows.record = nullptr;
    ASSERT_EQ(VlSetFileInputFiles(Element(L"upload"), {}), S_OK);
    Pump(milliseconds(1000));
    EXPECT_EQ(g_received.steps.size(), 3u);
    EXPECT_EQ(g_received.failed, 0);
  }

  static CPrivateDisplay* display_;
  static calvor_testkit::FixtureHttpServer* http_;
  fs::path m_folder;
  RecorderWindows m_windows;
  HWND m_content = nullptr;
  CComPtr<IHTMLDocument2> m_document;
};

CPrivateDisplay* RecorderIeTest::display_ = nullptr;
calvor_testkit::FixtureHttpServer* RecorderIeTest::http_ = nullptr;

TEST_F(RecorderIeTest, HeldPressesAndTypingBecomeSteps) {
  const std::string url = http_->Url("/record.html");
  ASSERT_NO_FATAL_FAILURE(Begin(url));
  EXPECT_EQ(g_received.statuses, (std::vector<std::wstring>{RECORD_STATUS_IE_READY}));
  ASSERT_EQ(g_received.steps.size(), 1u);
  EXPECT_EQ(g_received.steps[0].text, L"Open(" + Utf8ToWide(url) + L")");
  EXPECT_EQ(LastObjectAttribute(g_received.steps[0].xml, L"ObjImage"), L"ie.png");

  // A press on the page's background, below the rows and right of them, is not recorded.
  ASSERT_NO_FATAL_FAILURE(PressInPage(POINT{700, 700}));
  Pump(milliseconds(1500));
  ASSERT_EQ(g_received.steps.size(), 1u);

  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"count", 2));
  EXPECT_EQ(g_received.steps[1].text, L"SimuClick()");
  EXPECT_EQ(ObjectClasses(g_received.steps[1].xml).back(), L"WebButton");
  EXPECT_FALSE(LastObjectAttribute(g_received.steps[1].xml, L"ObjImage").empty());
  EXPECT_TRUE(fs::exists(m_folder / "cache" / WideToUtf8(LastObjectAttribute(g_received.steps[1].xml, L"BgImage"))));
  EXPECT_TRUE(PumpUntil([&] { return Clicks(L"count") == L"1"; }, seconds(5))) << WideToUtf8(Clicks(L"count"));

  // The box's state before the press decides the step.
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"agree", 3));
  EXPECT_EQ(g_received.steps[2].text, L"Set(yes)");
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"news", 4));
  EXPECT_EQ(g_received.steps[3].text, L"Set(no)");
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"yes", 5));
  EXPECT_EQ(g_received.steps[4].text, L"Select()");

  // Typed text comes as one step at the next press, before that press's own step.
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"name", 5));
  Pump(milliseconds(800));
  EXPECT_EQ(g_received.steps.size(), 5u);
  TypeText("xy");
  Pump(milliseconds(300));
  ASSERT_NO_FATAL_FAILURE(PressAndWait(L"count", 7));
  EXPECT_EQ(g_received.steps[5].text, L"Set(oldxy)");
  EXPECT_EQ(ObjectClasses(g_received.steps[5].xml).back(), L"WebEdit");
  EXPECT_EQ(g_received.steps[6].text, L"SimuClick()");
  EXPECT_TRUE(PumpUntil([&] { return Clicks(L"count") == L"2"; }, seconds(5))) << WideToUtf8(Clicks(L"count"));

  // Nothing is held or recorded while paused.
  PostMessage(m_windows.record, WM_PAUSE_RECORD, 0, 0);
  Pump(milliseconds(800));
  ASSERT_NO_FATAL_FAILURE(PressInPage(PageCentre(L"count")));
  EXPECT_TRUE(PumpUntil([&] { return Clicks(L"count") == L"3"; }, seconds(5))) << WideToUtf8(Clicks(L"count"));
  Pump(milliseconds(800));
  EXPECT_EQ(g_received.steps.size(), 7u);

  PostMessage(m_windows.record, WM_END_RECORD, 0, 0);
  Pump(milliseconds(500));
  EXPECT_FALSE(IsWindow(m_windows.record));
  m_windows.record = nullptr;
  EXPECT_EQ(g_received.failed, 0);
}

}  // namespace

TEST_F(RecorderIeTest, StandardsPageListAndFileByCapturingListeners) { ChooseInListAndFile("/record.html"); }

TEST_F(RecorderIeTest, QuirksPageListAndFileByAttachedHandlers) { ChooseInListAndFile("/record-quirks.html"); }
