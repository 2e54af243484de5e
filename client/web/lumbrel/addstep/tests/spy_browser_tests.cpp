// The object spy in headed Chromium with the extension, on a display of its own: the spy
// button grabs the pointer, an XTest click over an element captures it without reaching
// the page, and the input page hands back the element's description and its step.
#include <gtest/gtest.h>
#include <signal.h>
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
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

namespace {

std::wstring LastObjectAttribute(const std::wstring& xml, const wchar_t* name) {
  CXml doc;
  if (!doc.LoadXml(xml)) return L"<not xml>";
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  std::wstring value;
  if (objects->GetCount()) objects->GetItem(objects->GetCount() - 1)->_GetAttribute(name, &value);
  return value;
}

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

TEST_F(SpyInChrome, ThePageClosePageDescribesTheTab) {
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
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
