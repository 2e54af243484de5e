// A web recording through the plug-in's dialogs on a display of its own: the settings write
// Record.xml; the recording dialog drives the real recorder (Tindral.so beside this program)
// in headed Chromium with the extension (and in the headed Internet Explorer stand-in); presses
// and typing by XTest become rows; Stop hands every step to a receiver window. The program's
// folder is the installation.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/common/config/config.h"
#include "client/common/config/recordrunoptions.h"
#include "client/common/controls/listctrlcl.h"
#include "client/common/controls/markuplistctrl.h"
#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/lumbrel/addstep/stepframe.h"
#include "client/web/lumbrel/app/lumbrelapp.h"
#include "client/web/lumbrel/record/recordconfigwebdlg.h"
#include "client/web/lumbrel/record/recordmanager.h"
#include "client/web/lumbrel/record/tests/recordinstall.h"
#include "client/web/lumbrel/record/tindraldlg.h"
#include "client/web/lumbrel/spy/spypage.h"
#include "client/web/tindral/tests/iepage_testkit.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/mshtml/lib/launcher_directory.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"
#include "platform/user/winuser.h"

namespace fs = std::filesystem;

namespace {

// What the IDE stand-in and the receiver were told.
struct Told {
  int hidden = 0, shown = 0;
  std::vector<std::pair<WPARAM, StepData>> steps;
  std::vector<WPARAM> ends;
} g_told;

LRESULT IdeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == 1261) ++g_told.hidden;
  if (message == 1260) ++g_told.shown;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ReceiverProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RECORD_HANDOVER_STEP) {
    g_told.steps.emplace_back(wParam, *reinterpret_cast<const StepData*>(lParam));
    return 0;
  }
  if (message == WM_RECORD_HANDOVER_END) {
    g_told.ends.push_back(wParam);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const wchar_t* windowClass, WNDPROC proc, const wchar_t* title) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = windowClass;
  RegisterClass(&wc);
  return CreateWindow(windowClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  for (int waited = 0; waited < limitMs; waited += 50) {
    if (done()) return true;
    UiTestPump(50);
  }
  return done();
}

void TypeText(const std::string& text) {
  for (char c : text) {
    const BYTE vk = static_cast<BYTE>(std::toupper(static_cast<unsigned char>(c)));
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
  }
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class RecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new CPrivateDisplay;
    lock_ = new calvor_testkit::BridgePortLock;
    http_ = new calvor_testkit::FixtureHttpServer(VL_SOURCE_DIR "/client/web/tindral/tests/fixtures");
    ASSERT_TRUE(display_->ok());
    ASSERT_TRUE(UiEnsureApp());
    PrepareInstallation();
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
    LumbrelApp().SetBrowserType(L"chrome.exe");
  }
  static void TearDownTestSuite() {
    delete http_;
    delete lock_;
    delete display_;
  }

  // This program's folder as the installation.
  static void PrepareInstallation() { profile_ = PrepareRecordInstallation(ThisModuleFolder(), "TRACE"); }

  void SetUp() override {
    g_told = Told();
    m_ide = MakeWindow(L"XTPMainFrame", IdeProc, L"Vantrel");  // the hook host runs while it exists
    m_receiver = MakeWindow(L"RecordTestReceiver", ReceiverProc, L"receiver");
    LumbrelApp().SetMainWindow(m_ide);
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    CRecordManager::FreeInstance();
    DestroyWindow(m_receiver);
    DestroyWindow(m_ide);
    LumbrelApp().SetMainWindow(nullptr);
    KillBrowser();
  }

  static fs::path RecordXml() { return fs::path(ThisModuleFolder()) / "Config" / "Record.xml"; }
  void WriteRecordOptions(int recordOnAny, const std::string& url) {
    std::ofstream(RecordXml()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"" << recordOnAny
                               << "\"><webedit click_record=\"0\"/><current_url url=\"" << url
                               << "\"/><history><item url=\"http://old/\"/></history></web></root>";
  }

  CCalvorManager* Bridge() {
    if (!m_bridge) m_bridge = std::make_unique<CCalvorManager>(ThisModuleFolder() + "/Calvor.so");
    return m_bridge.get();
  }

  bool WaitForTitle(const std::wstring& title) { return calvor_testkit::WaitForTabTitle(Bridge(), title, UiTestPump); }
  bool MeasureViewport() { return calvor_testkit::MeasureViewportOrigin(Bridge(), &m_origin, UiTestPump); }

  void Press(const std::wstring& layers) {
    RECT rect{};
    ASSERT_TRUE(CChromeCommon::GetElementRect(Bridge(), layers, &rect)) << WideToUtf8(layers);
    calvor_testkit::PressAt(m_origin.x + (rect.left + rect.right) / 2, m_origin.y + (rect.top + rect.bottom) / 2,
                            UiTestPump);
  }

  std::wstring Clicks(const std::wstring& layers) {
    std::wstring value;
    CChromeCommon::QueryElementAttr(Bridge(), layers, L"data-clicks", &value);
    return value;
  }

  static void KillBrowser() {
    calvor_testkit::KillChromiumOfProfile(profile_);
    std::set<pid_t> launchers;
    for (const auto& tab : vl_mshtml::ListLauncherTabs()) launchers.insert(tab.pid);
    for (pid_t pid : launchers) kill(pid, SIGTERM);
  }

  // Records in the headed Internet Explorer stand-in from here on.
  void UseTheStandIn() {
    std::ofstream(fs::path(ThisModuleFolder()) / "Config" / "Config.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><LOG logLevel=\"TRACE\"/><RC language=\"en\"/>"
           "<BROWSER runtime=\"iexplore.exe\"><item name=\"iexplore.exe\" path=\""
        << VL_STAGE_DIR << "/iexplore\"/></BROWSER></root>";
    CConfig::FreeInstance();
    unsetenv("VL_IE_HEADLESS");
    LumbrelApp().SetBrowserType(L"iexplore.exe");
    m_standIn = true;
  }

  // Once the start page shows: where presses go.
  void AttachToThePage() {
    if (!m_standIn) {
      ASSERT_TRUE(WaitForTitle(L"recording fixture"));
      ASSERT_TRUE(MeasureViewport());
      return;
    }
    ASSERT_TRUE(iepage_testkit::AttachToFirstTab(L"recording fixture", &m_content, m_document, UiTestPump));
  }

  void PressElement(const wchar_t* id) {
    if (m_standIn)
      iepage_testkit::PressInPage(m_content, m_document, iepage_testkit::PageCentre(m_document, id), UiTestPump);
    else
      Press(L"\"//*[@id='" + std::wstring(id) + L"']\"");
  }

  std::wstring ElementClicks(const wchar_t* id) {
    return m_standIn ? iepage_testkit::Clicks(m_document, id) : Clicks(L"\"//*[@id='" + std::wstring(id) + L"']\"");
  }

  void AddDialogsPauseTheRecording(bool standIn);

  static CPrivateDisplay* display_;
  static calvor_testkit::BridgePortLock* lock_;
  static calvor_testkit::FixtureHttpServer* http_;
  static std::string profile_;
  HWND m_ide = nullptr;
  HWND m_receiver = nullptr;
  std::unique_ptr<CCalvorManager> m_bridge;
  POINT m_origin{};
  bool m_standIn = false;
  HWND m_content = nullptr;
  CComPtr<IHTMLDocument2> m_document;
};

CPrivateDisplay* RecordTest::display_ = nullptr;
calvor_testkit::BridgePortLock* RecordTest::lock_ = nullptr;
calvor_testkit::FixtureHttpServer* RecordTest::http_ = nullptr;
std::string RecordTest::profile_;

TEST_F(RecordTest, TheSettingsStoreTheTrimmedAddressAndADamagedFileKeepsTheDialogOpen) {
  WriteRecordOptions(0, "http://start/");
  std::wstring shownUrl, note;
  UiTestWhenShown("Record Settings", [&](wxTopLevelWindow* top) {
    shownUrl = UiTestText(top, IDC_RECORD_URL);
    note = UiTestText(top, IDC_RECORD_BROWSER_NOTE);
    SetControlText(top->FindWindow(IDC_RECORD_URL), L"  http://h/?a=1&b='x'  ");
    UiTestPump(100);
    UiTestScreenshot(top, UiTestScreenshotPath("lumbrel_record_settings_en"));
    UiTestPress(top, IDC_RECORD_ON_OPEN_PAGE);
    UiTestPress(top, IDC_RECORD_OK);
  });
  CRecordConfigWebDlg settings;
  ASSERT_EQ(settings.DoModal(), IDOK);
  EXPECT_EQ(shownUrl, L"http://start/");
  EXPECT_EQ(note, AfxLoadString(IDS_BROWSER_NOTE_CHROME));
  CRecordRunOptions options;
  ASSERT_TRUE(options.LoadFile(Utf8ToWide(RecordXml().string())));
  EXPECT_EQ(options.GetCurrentUrl(), L"http://h/?a=1&b='x'");
  EXPECT_EQ(options.GetRecordOnAny(), 1);
  EXPECT_EQ(options.GetHistory(), (std::vector<std::wstring>{L"http://old/", L"http://h/?a=1&b='x'"}));

  std::ofstream(RecordXml()) << "<root><web";
  std::vector<std::wstring> boxes;
  SetMessageBoxAnswerer([&](const MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  bool stayed = false;
  UiTestWhenShown("Record Settings", [&](wxTopLevelWindow* top) {
    UiTestPress(top, IDC_RECORD_OK);
    UiTestPump(100);
    stayed = top->IsShown();
    UiTestPress(top, IDC_RECORD_CANCEL);
  });
  CRecordConfigWebDlg damaged;
  EXPECT_EQ(damaged.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(AfxLoadString(IDS_RECORD_SAVE_FAILED)), std::wstring::npos);
  EXPECT_EQ(ReadFile(RecordXml()), "<root><web");
}

TEST_F(RecordTest, PressesAndTypingBecomeRowsAndStopHandsThemOver) {
  const std::string url = http_->Url("/record.html");
  WriteRecordOptions(0, url);
  std::wstring preparing;
  size_t rowsShown = 0;
  bool keysIgnored = false;
  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    auto* dialog = dynamic_cast<CTindralDlg*>(top);
    ASSERT_NE(dialog, nullptr);
    preparing = dialog->Mask().GetText();
    UiTestScreenshot(top, UiTestScreenshotPath("lumbrel_record_preparing_en"));
    // Ready: the mask is gone and the start page's step is there.
    ASSERT_TRUE(PumpUntil([&] { return !dialog->Mask().GetWindow() && !dialog->Steps().empty(); }, 60000))
        << WideToUtf8(dialog->Mask().GetText());
    EXPECT_EQ(g_told.hidden, 1);
    EXPECT_EQ(dialog->Steps()[0]->methodName, L"Open");
    ASSERT_TRUE(WaitForTitle(L"recording fixture"));
    ASSERT_TRUE(MeasureViewport());

    const std::wstring count = L"\"//button[@id='count']\"";
    ASSERT_NO_FATAL_FAILURE(Press(count));
    ASSERT_TRUE(PumpUntil([&] { return dialog->Steps().size() >= 2; }, 10000));
    // The recorder hands the press on to the page after the row is made: it reaches the page once.
    EXPECT_TRUE(PumpUntil([&] { return !Clicks(count).empty(); }, 5000));
    UiTestPump(300);
    EXPECT_EQ(Clicks(count), L"1");
    ASSERT_NO_FATAL_FAILURE(Press(L"\"//input[@id='name']\""));
    UiTestPump(800);
    TypeText("xy");
    UiTestPump(300);
    ASSERT_NO_FATAL_FAILURE(Press(L"\"//input[@id='agree']\""));
    ASSERT_TRUE(PumpUntil([&] { return dialog->Steps().size() >= 4; }, 10000));
    UiTestPump(500);
    top->Raise();
    UiTestScreenshot(top, UiTestScreenshotPath("lumbrel_record_rows_en"));

    // Enter and Escape leave the recording running.
    for (int key : {WXK_ESCAPE, WXK_RETURN}) {
      wxKeyEvent event(wxEVT_CHAR_HOOK);
      event.m_keyCode = key;
      event.SetEventObject(top);
      top->ProcessWindowEvent(event);
    }
    UiTestPump(200);
    keysIgnored = top->IsShown();

    // The last row (the check box) is deleted; the rest go to the receiver.
    auto* list = dynamic_cast<CListCtrlCl*>(top->FindWindow(IDC_RECORD_STEP_LIST));
    ASSERT_NE(list, nullptr);
    rowsShown = size_t(list->GetItemCount());
    EXPECT_EQ(list->GetItemText(1, 0), L"模拟点击");
    // The button's picture, fitted into the object column of its 50-pixel row.
    EXPECT_TRUE(list->HasItemPicture(1));
    const wxRect cell = list->GetCellRect(1, 2);
    EXPECT_EQ(cell.height, 50);
    const wxPoint at = list->GetBody()->ClientToScreen(cell.GetTopLeft());
    CPixelBitmap shown;
    ASSERT_TRUE(CaptureScreenRect(RECT{at.x, at.y, at.x + cell.width, at.y + cell.height}, &shown));
    int drawn = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) drawn += ArgbR(shown.GetPixel(x, y)) < 120 ? 1 : 0;
    EXPECT_GT(drawn, 20);
    list->ClearSelection();
    list->SetItemSelected(int(rowsShown) - 1, true);
    UiTestPress(top, ID_RECORD_DELETE);
    EXPECT_EQ(size_t(list->GetItemCount()), rowsShown - 1);
    UiTestPress(top, ID_RECORD_STOP);
    dialog->ExecuteCommand(ID_RECORD_STOP);  // a second Stop does nothing
  });
  CTindralDlg dialog;
  dialog.SetReceiverWindow(m_receiver);
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  // The mask says what is being prepared (the recorder may have begun connecting by then).
  EXPECT_TRUE(preparing == AfxLoadString(IDS_PREPARING) || preparing == AfxLoadString(IDS_CONNECTING_CHROME))
      << WideToUtf8(preparing);
  EXPECT_TRUE(keysIgnored);
  EXPECT_EQ(g_told.shown, 1);
  ASSERT_EQ(g_told.ends, (std::vector<WPARAM>{rowsShown - 1}));
  ASSERT_EQ(g_told.steps.size(), rowsShown - 1);
  for (size_t i = 0; i < g_told.steps.size(); ++i) EXPECT_EQ(g_told.steps[i].first, i);
  const StepData& open = g_told.steps[0].second;
  EXPECT_EQ(open.methodName, L"Open");
  EXPECT_EQ(open.params, Utf8ToWide(url));
  EXPECT_EQ(open.objectPath.rfind(L"Browser(", 0), 0u);
  const StepData& press = g_told.steps[1].second;
  EXPECT_EQ(press.methodName, L"SimuClick");
  EXPECT_EQ(press.displayName, L"模拟点击");
  EXPECT_EQ(press.className, L"WebButton");
  EXPECT_NE(press.objectPath.find(L"Page("), std::wstring::npos);
  EXPECT_FALSE(press.thumbnail.IsEmpty());
  EXPECT_TRUE(fs::exists(WideToUtf8(press.image)));
  EXPECT_TRUE(fs::exists(WideToUtf8(press.bgImage)));
  EXPECT_NE(press.objectXml.find(L"WebButton"), std::wstring::npos);
  const StepData& typed = g_told.steps[2].second;
  EXPECT_EQ(typed.methodName, L"Set");
  EXPECT_EQ(typed.params, L"oldxy");
  EXPECT_EQ(typed.className, L"WebEdit");
}

// The add dialogs pause the recording and resume it however they end: text typed before one
// opens is a step first, a checkpoint captured with the spy midway adds its row (the spy's
// own press adds none), and later clicks are rows again; so after a Wait step. In each
// browser: presses are placed on the page as that browser shows it.
void RecordTest::AddDialogsPauseTheRecording(bool standIn) {
  if (standIn) UseTheStandIn();
  const std::string url = http_->Url("/record.html");
  WriteRecordOptions(0, url);
  std::wstring checkStep, waitStep;
  std::vector<std::wstring> methods;
  std::vector<long> pressToPageMs;
  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    auto* dialog = dynamic_cast<CTindralDlg*>(top);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !dialog->Mask().GetWindow() && !dialog->Steps().empty(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(AttachToThePage());
    ASSERT_NO_FATAL_FAILURE(PressElement(L"count"));
    ASSERT_TRUE(PumpUntil([&] { return dialog->Steps().size() >= 2; }, 10000));
    // Text typed just before the dialog opens is its own step, before the dialog's.
    ASSERT_NO_FATAL_FAILURE(PressElement(L"name"));
    UiTestPump(800);
    TypeText("xy");
    UiTestPump(300);

    // Add Checkpoints → the value check → the spy captures the edit box → OK.
    UiTestWhenShown("Select Checkpoint Type", [&](wxTopLevelWindow* checkTop) {
      auto* frame = dynamic_cast<CStepFrame*>(checkTop);
      ASSERT_NE(frame, nullptr);
      frame->ChooserList()->SetSelection(1);
      UiTestPress(frame->Page(1015), IDC_CHOOSER_CONTINUE);
      auto* page = dynamic_cast<CSpyPage*>(frame->ShownPage());
      ASSERT_NE(page, nullptr);
      UiTestPump(2500);  // the recorder's hook host has gone: the spy's may start
      UiTestPress(page, IDC_SPY_BUTTON);
      ASSERT_TRUE(page->IsSpying());
      ASSERT_NO_FATAL_FAILURE(PressElement(L"name"));
      if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, 20000)) {
        ADD_FAILURE() << "no capture";
        frame->Close();
        return;
      }
      UiTestScreenshot(frame, UiTestScreenshotPath(standIn ? "lumbrel_record_checkpoint_captured_ie_en"
                                                           : "lumbrel_record_checkpoint_captured_en"));
      UiTestPress(page, IDC_PAGE_OK);
    });
    UiTestPress(top, ID_RECORD_ADD_CHECK);
    ASSERT_EQ(dialog->Steps().size(), 4u);
    checkStep = dialog->Steps()[3]->methodName + L"(" + dialog->Steps()[3]->params + L")";

    // The recording goes on: two clicks, two rows, each within 10 s, and each press reaches
    // the page (on the stand-in, released by the recorder once its row is made).
    for (size_t rows = 5; rows <= 6; ++rows) {
      const std::wstring clicksBefore = ElementClicks(L"count");
      const auto pressed = std::chrono::steady_clock::now();
      ASSERT_NO_FATAL_FAILURE(PressElement(L"count"));
      ASSERT_TRUE(PumpUntil([&] { return ElementClicks(L"count") != clicksBefore; }, 5000)) << rows;
      pressToPageMs.push_back(long(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - pressed).count()));
      ASSERT_TRUE(PumpUntil([&] { return dialog->Steps().size() >= rows; }, 10000)) << rows;
    }
    EXPECT_TRUE(PumpUntil([&] { return ElementClicks(L"count") == L"3"; }, 5000))
        << WideToUtf8(ElementClicks(L"count"));

    // Add Procedures → Wait → OK, and a click after it.
    UiTestWhenShown("Select Operation Type", [&](wxTopLevelWindow* addTop) {
      auto* frame = dynamic_cast<CStepFrame*>(addTop);
      ASSERT_NE(frame, nullptr);
      frame->ChooserList()->SetSelection(3);  // the wait
      UiTestPress(frame->Page(1007), IDC_CHOOSER_CONTINUE);
      SetControlText(frame->ShownPage()->FindWindow(1026), L"1");  // seconds
      UiTestPress(frame->ShownPage(), IDC_PAGE_OK);
    });
    UiTestPress(top, ID_RECORD_ADD_STEP);
    ASSERT_EQ(dialog->Steps().size(), 7u);
    waitStep = dialog->Steps()[6]->methodName;
    ASSERT_NO_FATAL_FAILURE(PressElement(L"count"));
    ASSERT_TRUE(PumpUntil([&] { return dialog->Steps().size() >= 8; }, 10000));
    top->Raise();
    UiTestPump(300);
    UiTestScreenshot(top, UiTestScreenshotPath(standIn ? "lumbrel_record_after_add_dialogs_ie_en"
                                                       : "lumbrel_record_after_add_dialogs_en"));
    for (const auto& step : dialog->Steps()) methods.push_back(step->methodName);
    UiTestPress(top, ID_RECORD_STOP);
  });
  CTindralDlg dialog;
  dialog.SetReceiverWindow(m_receiver);
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(checkStep.rfind(L"CheckProperty(", 0), 0u) << WideToUtf8(checkStep);
  EXPECT_NE(checkStep.find(L"|oldxy|0)"), std::wstring::npos) << WideToUtf8(checkStep);
  EXPECT_EQ(waitStep, L"Sleep");
  EXPECT_EQ(methods, (std::vector<std::wstring>{L"Open", L"SimuClick", L"Set", L"CheckProperty", L"SimuClick",
                                                L"SimuClick", L"Sleep", L"SimuClick"}));
  ASSERT_EQ(g_told.ends, (std::vector<WPARAM>{8}));
  ASSERT_EQ(g_told.steps.size(), 8u);
  // The stand-in holds a press while the recorder reads the page; its limit is 2 s.
  if (standIn) {
    for (long ms : pressToPageMs) EXPECT_LT(ms, 1000);
  }
}

TEST_F(RecordTest, AddDialogsPauseTheRecordingAndClicksAreRowsAgainAfterThem) { AddDialogsPauseTheRecording(false); }

// Each test runs in a process of its own (the recorder reads its runtime browser once).
TEST_F(RecordTest, AddDialogsPauseTheRecordingInTheStandInAndEachPressReachesThePageWithinASecond) {
  AddDialogsPauseTheRecording(true);
}

TEST_F(RecordTest, WithoutTheExtensionTheFailureIsShownAndTheRecordingStops) {
  WriteRecordOptions(1, http_->Url("/record.html"));  // the open page: no browser is started
  std::vector<std::wstring> boxes;
  SetMessageBoxAnswerer([&](const MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  CTindralDlg dialog;
  dialog.SetReceiverWindow(m_receiver);
  ASSERT_EQ(dialog.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], AfxLoadString(IDS_NO_CHROME));
  EXPECT_EQ(g_told.hidden, 1);
  EXPECT_EQ(g_told.shown, 1);
  EXPECT_TRUE(g_told.steps.empty());
  EXPECT_EQ(g_told.ends, (std::vector<WPARAM>{0}));
}

TEST_F(RecordTest, EachStartMakesAFreshRecorderAndBeginsOnItsWindow) {
  CRecordManager* manager = CRecordManager::GetInstance();
  manager->SetOwner(m_receiver);
  std::vector<HWND> begun;
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(manager->StartTindral());
    HWND window = manager->RecorderWindow();
    ASSERT_NE(window, nullptr);
    // The begin waits in the queue; taken here, nothing is recorded.
    MSG message;
    EXPECT_TRUE(PeekMessage(&message, window, 1183, 1183, PM_REMOVE));
    EXPECT_TRUE(manager->PauseRecord());
    EXPECT_TRUE(PeekMessage(&message, window, 1184, 1184, PM_REMOVE));
    begun.push_back(window);
  }
  EXPECT_NE(begun[0], begun[1]);
  CRecordManager::FreeInstance();
}

TEST_F(RecordTest, InChineseWithoutARuntimeBrowserTheMaskSaysWhyAndStepsStillReachAReceiverElsewhere) {
  const fs::path config = fs::path(ThisModuleFolder()) / "Config" / "Config.xml";
  const std::string kept = ReadFile(config);
  std::ofstream(config) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><RC language=\"ch\"/></root>";
  CConfig::FreeInstance();
  ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "ch"));
  WriteRecordOptions(0, "http://start/");

  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    UiTestScreenshot(top, UiTestScreenshotPath("lumbrel_record_settings_ch"));
    UiTestPress(top, IDC_RECORD_CANCEL);
  });
  CRecordConfigWebDlg settings;
  EXPECT_EQ(settings.DoModal(), IDCANCEL);

  // The steps go to a receiver in another process: the record travels by its codec.
  FILE* receiver = popen(RECORD_RECEIVER, "r");
  ASSERT_NE(receiver, nullptr);
  char line[512] = {};
  ASSERT_NE(fgets(line, sizeof line, receiver), nullptr);
  int handle = 0;
  ASSERT_EQ(sscanf(line, "HWND %d", &handle), 1) << line;
  CPixelBitmap picture(6, 4, MakeArgb(255, 0, 160, 0));
  ASSERT_TRUE(SaveImageFile(picture, ThisModuleFolder() + "/cache/obj.png", "image/png"));

  std::wstring maskText;
  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    auto* dialog = dynamic_cast<CTindralDlg*>(top);
    ASSERT_NE(dialog, nullptr);
    PumpUntil([&] { return dialog->Mask().GetText() == AfxLoadString(IDS_NO_RECORDER); }, 5000);
    maskText = dialog->Mask().GetText();
    // Steps still come in (as the add dialogs give theirs): one row each, none for XML
    // that does not parse.
    const wchar_t* xml =
        L"<Object class=\"Browser\" name=\"b\"><Object class=\"WebEdit\" name=\"名 &amp; &lt;\" "
        L"ObjImage=\"obj.png\"/></Object>";
    EXPECT_EQ(SendMessage(dialog->GetSafeHwnd(), 1182, WPARAM(xml), LPARAM(L"Set(a|b)")), 0);
    EXPECT_EQ(SendMessage(dialog->GetSafeHwnd(), 1182, WPARAM(L"<Object"), LPARAM(L"Set(x)")), -1);
    EXPECT_EQ(SendMessage(dialog->GetSafeHwnd(), 1182, WPARAM(L"<Object class=\"Link\"/>"), LPARAM(L"SimuClick()")), 0);
    // The plug-in's plain list: no header, 50-pixel rows, the picture of the step that has one,
    // the last row chosen.
    auto* list = dynamic_cast<CListCtrlCl*>(top->FindWindow(IDC_RECORD_STEP_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetHeaderHeight(), 0);
    EXPECT_EQ(list->GetRowHeight(), 50);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_TRUE(list->HasItemPicture(0));
    EXPECT_FALSE(list->HasItemPicture(1));
    EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{1});
    UiTestScreenshot(top, UiTestScreenshotPath("lumbrel_record_no_browser_ch"));
    top->Close();  // the close box stops
  });
  CTindralDlg dialog;
  dialog.SetReceiverWindow(LongToHwnd(handle));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(maskText, AfxLoadString(IDS_NO_RECORDER));
  EXPECT_EQ(g_told.hidden, 1);
  EXPECT_EQ(g_told.shown, 1);
  std::string told;
  while (fgets(line, sizeof line, receiver)) told += line;
  EXPECT_EQ(pclose(receiver), 0);
  EXPECT_EQ(told, "STEP 0 Set|a|b|WebEdit|6x4\nSTEP 1 SimuClick||Link|0x0\nEND 2\n");

  std::ofstream(config) << kept;
  CConfig::FreeInstance();
  ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
}

}  // namespace
