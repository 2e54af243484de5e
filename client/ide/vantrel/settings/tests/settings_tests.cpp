// The Settings sheet against the local service: what OK stores (and sends once), what Cancel
// and refusals leave alone, the browser page's held path and Start Chrome's checks, and the
// pages' pictures in each language (build/screenshots).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <map>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/generic/statbmpg.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/propdlg.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/settings/browserpage.h"
#include "client/ide/vantrel/settings/reportpage.h"
#include "client/ide/vantrel/settings/runpage.h"
#include "client/ide/vantrel/settings/settingssheet.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"
#include "platform/user/winuser.h"
#include "platform/xml/tests/test_files.h"

namespace {

enum Page { kLanguage, kBrowser, kRecord, kRun };

const char kRecordXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <web record_on_any=\"0\">\n    <webedit "
    "click_record=\"0\"/>\n"
    "    <current_url url=\"about:blank\"/>\n    <history/>\n  </web>\n</root>\n";

std::string Folder() { return TestProgramFolder(); }
std::string ConfigFile() { return Folder() + "/Config/Config.xml"; }
std::string RecordFile() { return Folder() + "/Config/Record.xml"; }

// Each request goes on to the local service; the test counts what was sent.
class CCountingProxy {
 public:
  explicit CCountingProxy(const std::string& service)
      : m_server([this, service](const SRecordedRequest& request) {
          if (request.body.find("UPDATE_RUN_CONFIG") != std::string::npos) ++m_updates;
          std::wstring reply;
          CHttpClient client;
          client.GetResponse(Utf8ToWide(service + request.target), Utf8ToWide(request.body), reply);
          return CRawHttpServer::Reply(200, WideToUtf8(reply));
        }) {}
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()); }
  int Updates() const { return m_updates; }

 private:
  std::atomic<int> m_updates{0};
  CRawHttpServer m_server;
};

void Replace(std::string* text, const std::string& from, const std::string& to) {
  const size_t at = text->find(from);
  ASSERT_NE(std::string::npos, at) << from;
  text->replace(at, from.size(), to);
}

struct RunOptions {
  int values[7];
  bool operator==(const RunOptions& o) const { return std::equal(values, values + 7, o.values); }
};

RunOptions ServiceOptions() {
  CRunConfig options;
  EXPECT_TRUE(options.Load(L"1"));
  return {{options.GetViewResult(), options.GetSyncTimeOut(), options.GetNativeEvent(), options.GetMouseOver(),
           options.GetRequireWindowFocus(), options.GetScrollBehavior(), options.GetBootUp()}};
}

class SettingsSheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;  // real clicks and the pages' pixels
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
  }

  void SetUp() override {
    ClearProxyEnvironment();
    UseShortConnectBackoff();
    m_service = std::make_unique<CLocalService>(true);
    m_proxy = std::make_unique<CCountingProxy>(m_service->BaseUrl());
    WriteTestConfig(m_proxy->Url());
    m_browser = Folder() + "/browser-bin/chromium";
    mkdir((Folder() + "/browser-bin").c_str(), 0755);
    WriteWholeFile(m_browser, "#!/bin/sh\nexit 0\n");
    chmod(m_browser.c_str(), 0755);
    EditConfig("<item name=\"chrome.exe\" path=\"/usr/bin/chromium\"/>",
               "<item name=\"chrome.exe\" path=\"" + m_browser + "\"/>");
    WriteWholeFile(RecordFile(), kRecordXml);
    CRunConfig::FreeInstance();
    m_library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en");
    ASSERT_NE(m_library, nullptr);
    AfxSetResourceHandle(m_library);
    m_boxes.clear();
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
    m_context.programFolder = Utf8ToWide(Folder());
    m_context.projectId = L"1";
  }

  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    SetFileDialogAnswerer(nullptr);
    AfxSetResourceHandle(nullptr);
    FreeResourceLibrary(m_library);
    CRunConfig::FreeInstance();
    m_proxy.reset();
    m_service.reset();
  }

  static void EditConfig(const std::string& from, const std::string& to) {
    std::string text = ReadWholeFile(ConfigFile());
    Replace(&text, from, to);
    WriteWholeFile(ConfigFile(), text);
    CConfig::FreeInstance();
  }

  // Runs the sheet; `drive` acts on it once it is up and presses its buttons.
  int Run(std::function<void(CPropertySheet&)> drive) {
    return RunSettingsSheet(m_context, [drive](CPropertySheet& sheet) {
      UiTestPump(50);
      drive(sheet);
      // A sheet the test left open (a refused OK) is given up.
      if (sheet.GetSheetDialog() && sheet.GetSheetDialog()->IsModal()) sheet.PressButton(IDCANCEL);
    });
  }

  static wxWindow* Item(CPropertySheet& sheet, Page page, int id) {
    sheet.SetActivePage(page);
    UiTestPump(30);
    return sheet.GetSheetDialog()->GetBookCtrl()->GetPage(page)->FindWindow(id);
  }
  static wxComboBox* Combo(CPropertySheet& sheet, Page page, int id) {
    return dynamic_cast<wxComboBox*>(Item(sheet, page, id));
  }
  static void SetText(CPropertySheet& sheet, Page page, int id, const wxString& text) {
    dynamic_cast<wxTextCtrl*>(Item(sheet, page, id))->ChangeValue(text);
  }
  // A real click in the middle of the control's left part.
  static void Click(wxWindow* control) {
    const wxPoint at = control->ClientToScreen(wxPoint(6, control->GetSize().y / 2));
    SetCursorPos(at.x, at.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    UiTestPump(200);
  }

  std::unique_ptr<CLocalService> m_service;
  std::unique_ptr<CCountingProxy> m_proxy;
  std::string m_browser;
  HINSTANCE m_library = nullptr;
  std::vector<std::wstring> m_boxes;
  SettingsContext m_context;
};

TEST_F(SettingsSheet, OkStoresEveryShownPageAndSendsTheRunOptionsOnce) {
  const RunOptions before = ServiceOptions();
  const std::string iexplore = Folder() + "/browser-bin/iexplore";
  WriteWholeFile(iexplore, "#!/bin/sh\n");
  chmod(iexplore.c_str(), 0755);
  SetFileDialogAnswerer([&](bool, const std::wstring&) { return Utf8ToWide(iexplore); });
  const int result = Run([&](CPropertySheet& sheet) {
    Combo(sheet, kLanguage, 1288)->SetSelection(2);  // 日本語
    wxComboBox* browsers = Combo(sheet, kBrowser, 359);
    browsers->SetStringSelection("iexplore.exe");
    sheet.GetActivePage()->ExecuteCommand(1002);
    EXPECT_EQ(Utf8ToWide(iexplore), sheet.GetActivePage()->GetDlgItemText(1278));
    Click(Item(sheet, kRecord, 1275));  // a real click checks the box
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(Item(sheet, kRecord, 1275))->GetValue());
    dynamic_cast<wxCheckBox*>(Item(sheet, kRun, 1250))->SetValue(before.values[0] == 0);
    SetText(sheet, kRun, 1254, "42");
    Combo(sheet, kRun, 1289)->SetSelection(2);
    sheet.PressButton(IDOK);
  });
  ASSERT_EQ(IDOK, result);
  EXPECT_TRUE(m_boxes.empty());  // neither a warning (not Chromium) nor a failed store

  const std::string config = ReadWholeFile(ConfigFile());
  EXPECT_NE(std::string::npos, config.find("language=\"jp\"")) << config;
  EXPECT_NE(std::string::npos, config.find("runtime=\"iexplore.exe\"")) << config;
  EXPECT_NE(std::string::npos, config.find("path=\"" + iexplore + "\"")) << config;
  EXPECT_NE(std::string::npos, config.find("error_handling=\"2\"")) << config;
  // Users read and edit the file: it keeps its comments and its indentation.
  EXPECT_NE(std::string::npos, config.find("<!-- Local settings")) << config;
  EXPECT_NE(std::string::npos, config.find("\n  <URL>\n    <INTERF_URL")) << config;
  EXPECT_NE(std::string::npos, ReadWholeFile(RecordFile()).find("click_record=\"1\""));
  EXPECT_EQ(1, m_proxy->Updates());
  RunOptions expected = before;
  expected.values[0] = before.values[0] == 0 ? 1 : 0;
  expected.values[1] = 42;
  EXPECT_TRUE(ServiceOptions() == expected);
}

TEST_F(SettingsSheet, CancelAndRefusalsStoreNothing) {
  const std::string config = ReadWholeFile(ConfigFile());
  const RunOptions before = ServiceOptions();
  // Cancel after changing every page.
  EXPECT_EQ(IDCANCEL, Run([&](CPropertySheet& sheet) {
              Combo(sheet, kLanguage, 1288)->SetSelection(1);
              Combo(sheet, kBrowser, 359)->SetSelection(1);
              dynamic_cast<wxCheckBox*>(Item(sheet, kRecord, 1275))->SetValue(true);
              SetText(sheet, kRun, 1254, "77");
              Combo(sheet, kRun, 1289)->SetSelection(0);
              sheet.PressButton(IDCANCEL);
            }));
  // Time-outs that are no whole number from 1 to 3600: OK refused with a box, the run page shown.
  for (const char* bad : {"", "abc", "0", "3601", "99999999999", "-5", "1.5"}) {
    SCOPED_TRACE(bad);
    m_boxes.clear();
    bool stayed = false;
    Run([&](CPropertySheet& sheet) {
      SetText(sheet, kRun, 1254, bad);
      sheet.SetActivePage(kLanguage);
      sheet.PressButton(IDOK);
      stayed = sheet.GetSheetDialog()->IsModal() && sheet.GetActiveIndex() == kRun;
    });
    EXPECT_TRUE(stayed);
    EXPECT_EQ(1u, m_boxes.size());
  }
  EXPECT_EQ(config, ReadWholeFile(ConfigFile()));
  EXPECT_EQ(kRecordXml, ReadWholeFile(RecordFile()));
  EXPECT_EQ(0, m_proxy->Updates());
  EXPECT_TRUE(ServiceOptions() == before);
}

// A recording store without its webedit element: the line when the page opens and at OK, the
// file as it was.
TEST_F(SettingsSheet, ARecordStoreWithoutWebeditIsLoggedAndLeftAlone) {
  const std::string noWebedit =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <web record_on_any=\"0\"/>\n</root>\n";
  WriteWholeFile(RecordFile(), noWebedit);
  const std::string logFolder = MakeTempFolder();
  CLog::SetFolder(logFolder);
  setenv(CLog::GetLevelVariable().c_str(), "ERROR", 1);
  bool unticked = false;
  Run([&](CPropertySheet& sheet) {
    unticked = !dynamic_cast<wxCheckBox*>(Item(sheet, kRecord, 1275))->GetValue();
    sheet.PressButton(IDOK);
  });
  CLog::SetFolder(std::string());
  std::string log;
  for (const auto& file : std::filesystem::directory_iterator(logFolder)) log += ReadWholeFile(file.path().string());
  size_t lines = 0;
  for (size_t at = log.find("SelectSingleNode Return Null."); at != std::string::npos;
       at = log.find("SelectSingleNode Return Null.", at + 1))
    ++lines;
  EXPECT_TRUE(unticked);
  EXPECT_EQ(2u, lines) << log;
  EXPECT_EQ(noWebedit, ReadWholeFile(RecordFile()));
}

TEST_F(SettingsSheet, UnshownPagesAndUnknownValuesKeepTheirStores) {
  EditConfig("error_handling=\"1\"", "error_handling=\"5\"");
  EditConfig("<RC language=\"ch\"/>", "<RC language=\"xx\"/>");
  const std::string config = ReadWholeFile(ConfigFile());
  // Only the language page is shown: OK sends nothing and, with no language chosen, stores nothing.
  EXPECT_EQ(IDOK, Run([&](CPropertySheet& sheet) {
              EXPECT_EQ(wxNOT_FOUND, Combo(sheet, kLanguage, 1288)->GetSelection());
              sheet.PressButton(IDOK);
            }));
  EXPECT_EQ(0, m_proxy->Updates());
  // The run page shown with error_handling 5: no item chosen, and OK keeps the 5.
  EXPECT_EQ(IDOK, Run([&](CPropertySheet& sheet) {
              EXPECT_EQ(wxNOT_FOUND, Combo(sheet, kRun, 1289)->GetSelection());
              sheet.PressButton(IDOK);
            }));
  EXPECT_EQ(config, ReadWholeFile(ConfigFile()));
  EXPECT_EQ(1, m_proxy->Updates());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SettingsSheet, WithoutTheServiceTheRunOptionsAreDisabledAndNotSent) {
  m_service.reset();
  bool disabled = false;
  EXPECT_EQ(IDOK, Run([&](CPropertySheet& sheet) {
              disabled = !Item(sheet, kRun, 1250)->IsEnabled() && !Item(sheet, kRun, 1254)->IsEnabled();
              Combo(sheet, kRun, 1289)->SetSelection(0);
              sheet.PressButton(IDOK);
            }));
  EXPECT_TRUE(disabled);
  EXPECT_NE(std::string::npos, ReadWholeFile(ConfigFile()).find("error_handling=\"0\""));
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(SettingsSheet, BrowserPageHoldsThePickedPathAndChecksPrograms) {
  const std::string plain = Folder() + "/browser-bin/readme.txt";
  WriteWholeFile(plain, "not a program");
  std::string picked = plain;
  SetFileDialogAnswerer([&](bool, const std::wstring&) { return Utf8ToWide(picked); });
  EditConfig("<item name=\"iexplore.exe\" path=\"\"/>", "<item name=\"iexplore.exe\" path=\"/nowhere/iexplore\"/>");
  EditConfig("runtime=\"chrome.exe\"", "runtime=\"Chrome.EXE\"");
  const std::string config = ReadWholeFile(ConfigFile());
  EXPECT_EQ(IDCANCEL, Run([&](CPropertySheet& sheet) {
              wxComboBox* browsers = Combo(sheet, kBrowser, 359);
              CPropertyPage* page = sheet.GetActivePage();
              // The stored name in another letter case is chosen, with the extension group.
              EXPECT_EQ("chrome.exe", browsers->GetStringSelection());
              EXPECT_TRUE(page->GetDlgItem(1283)->IsShown());
              EXPECT_EQ(m_context.programFolder + L"/vl_chrome_extention", page->GetDlgItemText(1284));
              EXPECT_EQ(Utf8ToWide(m_browser), page->GetDlgItemText(1278));
              // The hint beside Start Chrome shows its picture (bitmap 428).
              auto* hint = dynamic_cast<wxGenericStaticBitmap*>(page->GetDlgItem(1287));
              ASSERT_NE(nullptr, hint);
              EXPECT_TRUE(hint->IsShown());
              EXPECT_TRUE(hint->GetBitmap().IsOk());
              EXPECT_EQ(wxSize(326, 106), hint->GetBitmap().GetSize());
              UiTestScreenshot(sheet.GetSheetDialog(), UiTestScreenshotPath("settings-browser-chrome"));
              // A stale path shows the hint; a picked file that is no program is refused.
              browsers->SetStringSelection("iexplore.exe");
              wxCommandEvent change(wxEVT_COMBOBOX, 359);
              browsers->GetEventHandler()->ProcessEvent(change);
              EXPECT_EQ(L"未找到目标浏览器，请手动选择安装路径", page->GetDlgItemText(1278));
              EXPECT_FALSE(page->GetDlgItem(1283)->IsShown());
              page->ExecuteCommand(1002);
              ASSERT_EQ(1u, m_boxes.size());
              EXPECT_EQ(AfxLoadString(447) + Utf8ToWide(plain), m_boxes[0]);
              // A program is held and shown again after switching away and back.
              picked = m_browser;
              page->ExecuteCommand(1002);
              browsers->SetStringSelection("chrome.exe");
              browsers->GetEventHandler()->ProcessEvent(change);
              browsers->SetStringSelection("iexplore.exe");
              browsers->GetEventHandler()->ProcessEvent(change);
              EXPECT_EQ(Utf8ToWide(m_browser), page->GetDlgItemText(1278));
              sheet.PressButton(IDCANCEL);
            }));
  EXPECT_EQ(config, ReadWholeFile(ConfigFile()));  // Cancel: the picked path is not stored
  // OK on Chromium in another letter case warns all the same.
  m_boxes.clear();
  EXPECT_EQ(IDOK, Run([&](CPropertySheet& sheet) {
              Combo(sheet, kBrowser, 359);
              sheet.PressButton(IDOK);
            }));
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_NE(std::wstring::npos, m_boxes[0].find(L"Chrome浏览器需要安装扩展"));
}

TEST_F(SettingsSheet, StartChromeRefusesAMissingProgram) {
  EditConfig("path=\"" + m_browser + "\"", "path=\"/nowhere/chromium\"");
  Run([&](CPropertySheet& sheet) {
    Combo(sheet, kBrowser, 359);
    CPropertyPage* page = sheet.GetActivePage();
    page->ExecuteCommand(1286);
    EXPECT_FALSE(static_cast<CBrowserConfigPage*>(page)->IsWaitingForChrome());
    sheet.PressButton(IDCANCEL);
  });
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(AfxLoadString(447) + L"/nowhere/chromium", m_boxes[0]);
}

// Chromium starts on its extensions page; its window ends the wait, which leaves the IDE's
// timers running. (The test's extension does nothing, so no bridge is reached.)
TEST_F(SettingsSheet, StartChromeWaitsForTheWindowWithoutBlocking) {
  EditConfig("path=\"" + m_browser + "\"", "path=\"/usr/bin/chromium\"");
  TempFolder profile;
  setenv("VL_CHROME_USER_DATA_DIR", profile.Path().c_str(), 1);
  std::filesystem::create_directories(Folder() + "/vl_chrome_extention");
  WriteWholeFile(Folder() + "/vl_chrome_extention/manifest.json",
                 "{\"manifest_version\": 3, \"name\": \"settings test\", \"version\": \"1\"}");
  pid_t chromium = 0;
  int ticks = 0;
  bool disabledWhileWaiting = false, windowFound = false;
  Run([&](CPropertySheet& sheet) {
    Combo(sheet, kBrowser, 359);
    auto* page = static_cast<CBrowserConfigPage*>(sheet.GetActivePage());
    wxTimer ide;
    ide.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++ticks; });
    ide.Start(50);
    const auto start = std::chrono::steady_clock::now();
    page->ExecuteCommand(1286);
    chromium = page->StartedChrome();
    disabledWhileWaiting = page->IsWaitingForChrome() && !page->GetDlgItem(1286)->IsEnabled();
    while (page->IsWaitingForChrome()) UiTestPump(50);
    windowFound =
        std::chrono::steady_clock::now() - start < std::chrono::milliseconds(CBrowserConfigPage::kWindowWaitMs);
    EXPECT_TRUE(page->GetDlgItem(1286)->IsEnabled());
    ide.Stop();
    sheet.PressButton(IDCANCEL);
  });
  unsetenv("VL_CHROME_USER_DATA_DIR");
  ASSERT_GT(chromium, 0);
  // The window shows the extensions page, which Chromium refuses on its command line.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  std::wstring titles;
  while (titles.find(L"Extensions") == std::wstring::npos && std::chrono::steady_clock::now() < until) {
    UiTestPump(200);
    struct SSearch {
      DWORD pid;
      std::wstring titles;
    } search{static_cast<DWORD>(chromium), L""};
    EnumWindows(
        [](HWND hwnd, LPARAM lParam) -> BOOL {
          auto* search = reinterpret_cast<SSearch*>(lParam);
          DWORD pid = 0;
          GetWindowThreadProcessId(hwnd, &pid);
          wchar_t title[256] = {};
          if (pid == search->pid && GetWindowText(hwnd, title, 256) > 0) search->titles += std::wstring(title) + L"|";
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    titles = search.titles;
  }
  EXPECT_NE(std::wstring::npos, titles.find(L"Extensions")) << WideToUtf8(titles);
  kill(-chromium, SIGTERM);
  UiTestPump(500);  // gone before its profile is removed
  EXPECT_TRUE(disabledWhileWaiting);
  EXPECT_TRUE(windowFound);
  EXPECT_GT(ticks, 5);
  EXPECT_TRUE(m_boxes.empty());
}

// A real click on a page's title in the list shows that page, built.
TEST_F(SettingsSheet, ClickingAPageTitleBuildsAndShowsIt) {
  bool built = false;
  Run([&](CPropertySheet& sheet) {
    auto* book = dynamic_cast<wxListbook*>(sheet.GetSheetDialog()->GetBookCtrl());
    ASSERT_NE(book, nullptr);
    wxListView* titles = book->GetListView();
    wxRect row;
    ASSERT_TRUE(titles->GetItemRect(kRun, row));
    const wxPoint at = titles->ClientToScreen(row.GetPosition() + wxPoint(row.width / 2, row.height / 2));
    SetCursorPos(at.x, at.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    for (int i = 0; i < 20 && sheet.GetActiveIndex() != kRun; ++i) UiTestPump(50);
    EXPECT_EQ(kRun, sheet.GetActiveIndex());
    CPropertyPage* page = sheet.GetActivePage();
    built = page && page->IsBuilt() && page->GetDlgItem(1289) &&
            dynamic_cast<wxComboBox*>(page->GetDlgItem(1289))->GetCount() == 3;
    sheet.PressButton(IDCANCEL);
  });
  EXPECT_TRUE(built);
}

TEST(SyncTimeOut, WholeSecondsFromOneTo3600) {
  const struct {
    const wchar_t* text;
    int value;
  } cases[] = {{L"1", 1},   {L"3600", 3600}, {L" 42 ", 42}, {L"0", 0},           {L"3601", 0}, {L"", 0},
               {L"abc", 0}, {L"12a", 0},     {L"-1", 0},    {L"99999999999", 0}, {L"０", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.value, CRunConfigPage::ParseSyncTimeOut(c.text)) << c.text;
}

// Start Chrome: blue in every state; its text light grey, white under the (XTest) pointer.
TEST_F(SettingsSheet, StartChromeIsBlueWithWhiteTextUnderThePointer) {
  struct Look {
    int face = 0, white = 0, grey = 0, pixels = 0;
  };
  // The button as the screen shows it: cut from a picture of the whole sheet (a button has
  // no window of its own to take a picture of).
  auto look = [](wxWindow* sheet, wxWindow* button, const char* name) {
    Look l;
    const std::string shot = UiTestScreenshotPath(std::string("settings-startchrome-") + name);
    if (!UiTestScreenshot(sheet, shot)) return l;
    const wxPoint at = button->GetScreenPosition() - sheet->GetScreenPosition();
    const wxImage whole(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
    const wxRect place(at, button->GetSize());
    if (!whole.IsOk() || !wxRect(whole.GetSize()).Contains(place)) return l;
    const wxImage picture = whole.GetSubImage(place);
    picture.SaveFile(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
    // The face inside the button's rounded edge.
    for (int y = 3; y < picture.GetHeight() - 3; ++y)
      for (int x = 3; x < picture.GetWidth() - 3; ++x) {
        const int r = picture.GetRed(x, y), g = picture.GetGreen(x, y), b = picture.GetBlue(x, y);
        ++l.pixels;
        if (r == 0 && g == 123 && b == 238) ++l.face;
        if (r >= 252 && g >= 252 && b >= 252) ++l.white;
        if (r == 245 && g == 245 && b == 245) ++l.grey;
      }
    return l;
  };
  Look normal, hovered;
  Run([&](CPropertySheet& sheet) {
    wxComboBox* browsers = Combo(sheet, kBrowser, 359);
    browsers->SetStringSelection("chrome.exe");  // the button shows with Chromium only
    wxCommandEvent change(wxEVT_COMBOBOX, 359);
    browsers->GetEventHandler()->ProcessEvent(change);
    wxWindow* button = Item(sheet, kBrowser, 1286);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsShownOnScreen());
    SetCursorPos(0, 0);
    UiTestPump(200);
    normal = look(sheet.GetSheetDialog(), button, "normal");
    const wxPoint centre = button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
    SetCursorPos(centre.x, centre.y);
    UiTestPump(300);
    hovered = look(sheet.GetSheetDialog(), button, "hovered");
    sheet.PressButton(IDCANCEL);
  });
  ASSERT_GT(normal.pixels, 0);
  EXPECT_GT(normal.face, normal.pixels / 2);
  EXPECT_GT(hovered.face, hovered.pixels / 2);
  EXPECT_GT(normal.grey, 0);
  EXPECT_EQ(normal.white, 0);
  EXPECT_GT(hovered.white, 0);
  EXPECT_EQ(hovered.grey, 0);
}

// The report options page: its two boxes bound, in each language; it stores nothing.
TEST_F(SettingsSheet, ReportPageBindsItsBoxesAndStoresNothing) {
  const std::string configBefore = ReadWholeFile(ConfigFile()), recordBefore = ReadWholeFile(RecordFile());
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    CReportConfigPage page(m_context);
    CPropertySheet sheet(L"Report");
    sheet.AddPage(&page);
    bool bound = false;
    wxTheApp->CallAfter([&] {
      UiTestPump(200);
      bound = page.CloseOnErrorBox() && page.CloseAfterRunBox() && !page.CloseOnErrorBox()->GetLabel().empty() &&
              !page.CloseAfterRunBox()->GetLabel().empty();
      dynamic_cast<wxCheckBox*>(page.CloseOnErrorBox())->SetValue(true);
      UiTestScreenshot(sheet.GetSheetDialog(), UiTestScreenshotPath(std::string("settings-report-") + language));
      sheet.PressButton(IDOK);
    });
    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_TRUE(bound) << language;
    AfxSetResourceHandle(m_library);
    FreeResourceLibrary(library);
  }
  EXPECT_EQ(configBefore, ReadWholeFile(ConfigFile()));
  EXPECT_EQ(recordBefore, ReadWholeFile(RecordFile()));
}

// The four pages in each language.
TEST_F(SettingsSheet, PagesInEachLanguage) {
  const std::map<std::string, std::pair<wxString, wxString>> buttons = {
      {"en", {L"OK", L"Cancel"}}, {"jp", {L"OK", L"キャンセル"}}, {"ch", {L"确定", L"取消"}}};
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    int shots = 0;
    Run([&](CPropertySheet& sheet) {
      // OK and Cancel speak the library's language, not the toolkit's.
      EXPECT_EQ(sheet.GetSheetDialog()->FindWindow(wxID_OK)->GetLabel(), buttons.at(language).first);
      EXPECT_EQ(sheet.GetSheetDialog()->FindWindow(wxID_CANCEL)->GetLabel(), buttons.at(language).second);
      const char* names[] = {"language", "browser", "record", "run"};
      for (int page = kLanguage; page <= kRun; ++page) {
        sheet.SetActivePage(page);
        UiTestPump(150);
        shots += UiTestScreenshot(sheet.GetSheetDialog(),
                                  UiTestScreenshotPath(std::string("settings-") + names[page] + "-" + language));
      }
      sheet.PressButton(IDCANCEL);
    });
    EXPECT_EQ(4, shots);
    AfxSetResourceHandle(m_library);
    FreeResourceLibrary(library);
  }
}

}  // namespace
