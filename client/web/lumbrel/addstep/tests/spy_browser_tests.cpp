// The object spy in headed Chromium with the extension, on a display of its own: the spy
// button grabs the pointer, an XTest click over an element captures it without reaching
// the page, and the input page hands back the element's description and its step.
#include <gtest/gtest.h>
#include <signal.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/common/controls/markuplistctrl.h"
#include "client/common/cxml/xml.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/ferrund/action/chromewindow.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/addstep/closepage.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/addstep/stepframe.h"
#include "client/web/lumbrel/addstep/tests/spytesting.h"
#include "client/web/lumbrel/spy/spycapture.h"
#include "client/web/lumbrel/spy/spypage.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"
#include "platform/user/winuser.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

class SpyInChrome : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new CPrivateDisplay;
    ASSERT_TRUE(display_->ok());
    lock_ = new calvor_testkit::BridgePortLock;
    http_ = new calvor_testkit::FixtureHttpServer(VL_SOURCE_DIR "/client/web/lumbrel/addstep/tests/fixtures");
    ASSERT_TRUE(UiEnsureApp());
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
    profile_ = fs::temp_directory_path() / ("lumbrel-spy-" + std::to_string(getpid()));
    ChromeStartOptions options;
    options.user_data_dir = profile_.string();
    options.die_with_starter = true;
    options.reap = false;
    options.extra_switches = {"--window-position=0,0", "--window-size=1280,1024"};
    ASSERT_TRUE(OpenChrome(L"/usr/bin/chromium", Utf8ToWide(http_->Url("/form.html")), Utf8ToWide(VL_STAGE_DIR),
                           options, &chromium_));
  }
  static void TearDownTestSuite() {
    if (chromium_ > 0) kill(-chromium_, SIGKILL);
    std::error_code ignored;
    fs::remove_all(profile_, ignored);
    delete http_;
    delete lock_;
    delete display_;
  }

  void SetUp() override {
    CCalvorManager* bridge = CCalvorManager::GetInstance();
    ASSERT_TRUE(EnsureBridgeServing(bridge));
    std::wstring title, url, status;
    ASSERT_TRUE(PumpUntil(
        [&] {
          return CChromeCommon::GetCurrentTabInfo(bridge, &title, &url, &status) && title == L"Spy form" &&
                 status == L"complete";
        },
        seconds(40)))
        << WideToUtf8(title + L" " + url + L" " + status) << (bridge->GetBridgeObject() ? " bridge" : " no bridge");
    // The viewport's place on the screen, from a real pointer move over the page.
    ChromeViewportInfo info;
    int step = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
          ++step;
          MoveTo(600 + step % 40, 500 + step % 40);
          std::this_thread::sleep_for(milliseconds(100));
          return CChromeCommon::GetViewportInfo(bridge, &info) && info.fromPointer;
        },
        seconds(15)));
    m_viewport = info;
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override { SetMessageBoxAnswerer(nullptr); }

  // Left click by XTest at a CSS point of the page.
  void ClickAt(double cssX, double cssY) {
    const POINT at = ViewportToScreen(m_viewport, cssX, cssY);
    MoveTo(at.x, at.y);
    UiTestPump(300);  // the move reaches the spy: the element is marked
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    UiTestPump(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  }

  static CPrivateDisplay* display_;
  static calvor_testkit::BridgePortLock* lock_;
  static calvor_testkit::FixtureHttpServer* http_;
  static fs::path profile_;
  static pid_t chromium_;
  ChromeViewportInfo m_viewport;
  std::vector<std::wstring> m_boxes;
};

CPrivateDisplay* SpyInChrome::display_ = nullptr;
calvor_testkit::BridgePortLock* SpyInChrome::lock_ = nullptr;
calvor_testkit::FixtureHttpServer* SpyInChrome::http_ = nullptr;
fs::path SpyInChrome::profile_;
pid_t SpyInChrome::chromium_ = -1;

// The release over the page finds Chromium's window at the point only while the spy
// tracks the display's windows: without it the answer was "not an HTML object".
TEST_F(SpyInChrome, AClickCapturesTheEditBoxWithoutReachingThePage) {
  std::wstring xml, step, presses = L"unread";
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    frame->ChooserList()->SetSelection(1);  // input
    UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
    auto* page = dynamic_cast<CSpyPage*>(frame->ShownPage());
    ASSERT_NE(nullptr, page);
    UiTestPress(page, IDC_SPY_BUTTON);
    ASSERT_TRUE(page->IsSpying());
    UiTestPress(page, IDC_SPY_BUTTON);  // a second press changes nothing
    ClickAt(220, 140);
    if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, seconds(20))) {
      HWND window = nullptr;
      const POINT at = ViewportToScreen(m_viewport, 220, 140);
      ADD_FAILURE() << "no capture; boxes: " << (m_boxes.empty() ? std::string() : WideToUtf8(m_boxes[0]))
                    << " class at " << at.x << "," << at.y << ": " << WideToUtf8(WindowClassAtPoint(at, &window));
      frame->Close();
      return;
    }
    EXPECT_FALSE(page->IsSpying());
    EXPECT_EQ(L"WebEdit", page->GetObjectClass());
    const std::string folder = WideToUtf8(StepCacheFolder()) + "/";
    EXPECT_TRUE(fs::exists(folder + WideToUtf8(page->GetObjectImage())));
    EXPECT_TRUE(fs::exists(folder + WideToUtf8(page->GetBgImage())));
    std::wstring value;
    page->GetCapturedAttr(L"value", &value);
    EXPECT_EQ(L"Tom's & co", value);
    CChromeCommon::QueryElementAttr(CCalvorManager::GetInstance(), L"\"//input[@id='name']\"", L"data-presses",
                                    &presses);
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-spy-captured-edit"));
    dynamic_cast<wxTextCtrl*>(page->FindWindow(1128))->ChangeValue(L"typed");
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"Set(typed)", step);
  EXPECT_EQ(L"WebEdit", LastObjectAttribute(xml, L"class"));
  EXPECT_EQ(0u, LastObjectAttribute(xml, L"ObjImage").find(L"Object"));
  EXPECT_EQ(0u, LastObjectAttribute(xml, L"BgImage").find(L"Bg"));
  EXPECT_TRUE(presses.empty() || presses == L"unread") << WideToUtf8(presses);  // no press reached the page
}

// Ctrl held while spying lets the pointer go: the mark goes and a press reaches the page.
// Once Ctrl is released the spy has the pointer again and a click captures, unseen by the page.
TEST_F(SpyInChrome, CtrlHeldLetsAClickReachThePageAndItsReleaseResumesTheSpy) {
  const std::wstring edit = L"\"//input[@id='name']\"";
  CCalvorManager* bridge = CCalvorManager::GetInstance();
  auto attribute = [&](const wchar_t* name) {
    std::wstring value;
    CChromeCommon::QueryElementAttr(bridge, edit, name, &value);
    return value;
  };
  auto marked = [&] { return attribute(L"style").find(L"outline") != std::wstring::npos; };
  // The hook host runs while the IDE's main window exists: a stand-in of it.
  WNDCLASS ideClass = {};
  ideClass.lpfnWndProc = DefWindowProc;
  ideClass.lpszClassName = L"XTPMainFrame";
  RegisterClass(&ideClass);
  HWND ide = CreateWindow(L"XTPMainFrame", L"Vantrel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const std::wstring pressesBefore = attribute(L"data-presses");
  std::wstring xml, step, pressesWhileHeld, pressesAfter;
  bool markedFirst = false, markGone = false, capturedWhileHeld = true, spyingWhileHeld = false;
  bool remarked = false;
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    frame->ChooserList()->SetSelection(1);  // input
    UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
    auto* page = dynamic_cast<CSpyPage*>(frame->ShownPage());
    ASSERT_NE(nullptr, page);
    UiTestPress(page, IDC_SPY_BUTTON);
    ASSERT_TRUE(page->IsSpying());
    UiTestPump(1500);  // the spy's hook host has started
    const POINT at = ViewportToScreen(m_viewport, 220, 140);
    MoveTo(at.x, at.y);
    markedFirst = PumpUntil(marked, seconds(10));

    keybd_event(VK_CONTROL, 0, 0, 0);
    markGone = PumpUntil([&] { return !marked(); }, seconds(5));
    UiTestPump(300);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    UiTestPump(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    PumpUntil([&] { return attribute(L"data-presses") != pressesBefore; }, seconds(5));
    pressesWhileHeld = attribute(L"data-presses");
    capturedWhileHeld = !page->GetObjectXml().empty();
    spyingWhileHeld = page->IsSpying();

    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    UiTestPump(500);
    MoveTo(at.x + 5, at.y + 3);
    remarked = PumpUntil(marked, seconds(10));
    ClickAt(225, 143);
    if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, seconds(20))) {
      ADD_FAILURE() << "no capture after Ctrl's release";
      frame->Close();
      return;
    }
    pressesAfter = attribute(L"data-presses");
    dynamic_cast<wxTextCtrl*>(page->FindWindow(1128))->ChangeValue(L"typed");
    UiTestPress(page, IDC_PAGE_OK);
  });
  const HRESULT ended = RunAddOperationDialog(&xml, &step);
  DestroyWindow(ide);
  ASSERT_EQ(S_OK, ended);
  EXPECT_EQ(L"Set(typed)", step);
  EXPECT_TRUE(markedFirst);
  EXPECT_TRUE(markGone);
  EXPECT_EQ(std::to_wstring(std::stoi(L"0" + pressesBefore) + 1), pressesWhileHeld);
  EXPECT_FALSE(capturedWhileHeld);
  EXPECT_TRUE(spyingWhileHeld);  // nothing ended the pick
  EXPECT_TRUE(remarked);
  EXPECT_EQ(pressesWhileHeld, pressesAfter);  // the capturing click did not reach the page
  EXPECT_EQ(L"WebEdit", LastObjectAttribute(xml, L"class"));
}

// The output page and the property check, each from a real capture of the edit box: the
// attribute list offers the captured value, and OK gives the step with it.
TEST_F(SpyInChrome, OutputAndPropertyCheckFromACapturedEditBox) {
  CheckOutputAndPropertyFromACapturedEditBox([&] { ClickAt(220, 140); }, L"Tom's & co", "lumbrel-spy-");
}

TEST_F(SpyInChrome, ThePageClosePageDescribesTheTab) {
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    // The dialog opens centred on the screen: moved aside, off the pages the pointer goes to.
    const wxSize screen = wxGetDisplaySize();
    top->Move(screen.x - 100, screen.y - 100);
    frame->ChooserList()->SetSelection(5);
    UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
    auto* page = dynamic_cast<COperationClosePage*>(frame->ShownPage());
    ASSERT_NE(nullptr, page);
    UiTestPress(page, IDC_PAGE_OK);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(AfxLoadString(326), m_boxes[0]);
    UiTestPress(page, 255);
    ClickAt(600, 500);
    if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, seconds(20))) {
      ADD_FAILURE() << "no capture";
      frame->Close();
      return;
    }
    EXPECT_EQ(L"Spy form", GetControlText(page->FindWindow(1128)));
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-close-page-captured"));
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"Close(title|Spy form|0)", step);
  EXPECT_EQ(L"Browser", LastObjectAttribute(xml, L"class"));
}

}  // namespace
