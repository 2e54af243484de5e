// The frame's bars against the local service: preview mode hides the toolbar, the tab strip
// and the docking panes and gives back what was shown; the expand button's menu; the customise
// sheet changes the bar and the shortcut keys at once. Screenshots in build/screenshots.
#include <gtest/gtest.h>
#include <json/value.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/propdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "client/common/interfmanager/testing/asktestservice.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/frame/shortcuttable.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"

namespace {

enum : int { kSettingsCommand = 18212, kReportsCommand = 32951, kCloseAllCommand = 33153 };

class FrameBars : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    ClearProxyEnvironment();
    s_service = new CLocalService(true);
    WriteTestConfig(s_service->BaseUrl());
  }
  static void TearDownTestSuite() {
    delete s_service;
    s_service = nullptr;
  }
  void SetUp() override {
    SetMessageBoxAnswerer([](const MessageBoxRequest&) { return IDOK; });
  }
  void TearDown() override {
    if (m_frame) m_frame->Close(true);
    UiTestPump(100);
    SetMessageBoxAnswerer(nullptr);
    AfxSetResourceHandle(nullptr);
  }
  void OpenFrame(const char* language) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
    m_frame = new CMainFrame;
    ASSERT_TRUE(m_frame->LoadFrame());
    m_frame->Show();
    UiTestPump(300);
  }
  std::string NewCase(const std::string& name) {
    Json::Value body;
    body["project_id"] = "1";
    body["parent_id"] = "0";
    body["type"] = "1";
    body["name"] = name;
    body["position"] = "99";
    return service_testing::Ask("ADD_CASE", body)["id"].asString();
  }
  wxAuiManager* Panes() { return wxAuiManager::GetManager(m_frame); }
  // Which bars and panes show, and where, as one text to compare.
  std::string Layout() {
    std::string layout;
    wxAuiPaneInfoArray& panes = Panes()->GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
      const wxAuiPaneInfo& pane = panes.Item(i);
      const wxRect r = pane.window->GetScreenRect();
      layout += pane.name.utf8_string() + (pane.IsShown() && pane.window->IsShown() ? " shown " : " hidden ");
      if (pane.IsShown()) layout += std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width);
      layout += "\n";
    }
    return layout + "tabs " + std::to_string(m_frame->GetDocumentTabs()->GetTabCtrlHeight());
  }
  bool Shown(const wxString& name) { return Panes()->GetPane(name).IsShown(); }
  wxAuiToolBar* Bar() { return m_frame->GetCommandBar(); }
  // Light pixels of the expand button (the bar's last 13 columns), in the buttons' text colour: in
  // its top 14 rows (the chevrons) or its bottom 12 (the triangle).
  int ExpandButtonMarks(const std::string& shot, bool top) {
    wxAuiToolBar* bar = Bar();
    UiTestScreenshot(bar, shot);
    wxImage image(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
    int marks = 0;
    const int first = top ? 0 : image.GetHeight() - 12, last = top ? 14 : image.GetHeight();
    for (int y = first; image.IsOk() && y < last; ++y)
      for (int x = image.GetWidth() - 13; x < image.GetWidth(); ++x)
        if (image.GetRed(x, y) > 128) ++marks;  // the bar is blue, the marks near white
    return marks;
  }

  // Picks a list row as a user would, with its selection event.
  static void Pick(wxListBox* list, const wxString& text) {
    const int row = list->FindString(text);
    ASSERT_NE(wxNOT_FOUND, row) << text;
    list->SetSelection(row);
    wxCommandEvent picked(wxEVT_LISTBOX, list->GetId());
    picked.SetInt(row);
    picked.SetEventObject(list);
    list->ProcessWindowEvent(picked);
  }
  // Presses the real pointer at one screen point and releases it at another, moving in steps.
  static void DragPointer(const wxPoint& from, const wxPoint& to) {
    wxUIActionSimulator pointer;
    pointer.MouseMove(from);
    UiTestPump(100);
    pointer.MouseDown();
    UiTestPump(100);
    for (int step = 1; step <= 10; ++step) {
      pointer.MouseMove(from + (to - from) * step / 10);
      UiTestPump(30);
    }
    pointer.MouseUp();
    UiTestPump(300);
  }
  // Drags a list row with the real pointer and drops it at a screen point.
  static void Drag(wxListBox* list, const wxString& text, const wxPoint& to) {
    const int row = list->FindString(text);
    ASSERT_NE(wxNOT_FOUND, row) << text;
    list->EnsureVisible(row);
    UiTestPump(100);
    int y = 0;
    while (y < list->GetClientSize().y && list->HitTest(wxPoint(10, y)) != row) ++y;
    ASSERT_LT(y, list->GetClientSize().y) << text;
    DragPointer(list->ClientToScreen(wxPoint(20, y + 4)), to);
  }
  // The middle of a button of the bar, on the screen.
  wxPoint OnButton(int command) {
    const wxRect r = Bar()->GetToolRect(command);
    return Bar()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
  }
  int IndexOf(int command) { return Bar()->GetToolIndex(command); }
  // A point of the frame below its bar and beside the sheet.
  wxPoint OffTheBar(wxWindow* sheet) {
    const wxRect frame = m_frame->GetScreenRect();
    const wxPoint point(frame.x + 40, frame.GetBottom() - 60);
    EXPECT_FALSE(sheet->GetScreenRect().Contains(point));
    EXPECT_FALSE(Bar()->GetScreenRect().Contains(point));
    return point;
  }

  static CLocalService* s_service;
  CMainFrame* m_frame = nullptr;
};

CLocalService* FrameBars::s_service = nullptr;

// The round trip in each language: a closed pane (18234, opened and closed again) stays closed,
// the toolbar, the tabs and the open panes come back where they were; a pane shown while the
// preview lasts appears once it ends.
TEST_F(FrameBars, PreviewModeHidesTheBarsTabsAndPanesAndGivesBackWhatWasShown) {
  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    OpenFrame(language);
    ASSERT_NE(nullptr, m_frame->OpenCaseDocument(Utf8ToWide(NewCase(std::string("preview ") + language)), L"preview"));
    m_frame->ShowPane(kActiveScreenPaneId, true);
    UiTestPump(100);
    m_frame->ShowPane(kActiveScreenPaneId, false);
    UiTestPump(200);
    const std::string before = Layout();
    EXPECT_GT(m_frame->GetDocumentTabs()->GetTabCtrlHeight(), 0);
    UiTestScreenshot(m_frame, UiTestScreenshotPath(std::string("ide-preview-before-") + language));

    m_frame->SetPreviewMode(true);
    m_frame->SetPreviewMode(true);  // already there: nothing more is remembered or hidden
    UiTestPump(200);
    EXPECT_TRUE(m_frame->IsPreviewMode());
    wxAuiPaneInfoArray& panes = Panes()->GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i)
      EXPECT_EQ(panes.Item(i).dock_direction == wxAUI_DOCK_CENTER, panes.Item(i).IsShown()) << panes.Item(i).name;
    EXPECT_EQ(0, m_frame->GetDocumentTabs()->GetTabCtrlHeight());
    EXPECT_FALSE(Bar()->IsShown());
    UiTestScreenshot(m_frame, UiTestScreenshotPath(std::string("ide-preview-") + language));

    m_frame->SetPreviewMode(false);
    UiTestPump(200);
    EXPECT_FALSE(m_frame->IsPreviewMode());
    EXPECT_EQ(before, Layout());
    EXPECT_FALSE(Shown(wxString::Format("%d", kActiveScreenPaneId)));
    EXPECT_TRUE(Shown(wxString::Format("%d", kCasePaneId)));
    UiTestScreenshot(m_frame, UiTestScreenshotPath(std::string("ide-preview-after-") + language));

    // Panes shown or closed while the preview lasts take that state when it ends.
    m_frame->SetPreviewMode(true);
    m_frame->ShowPane(kActiveScreenPaneId, true);
    m_frame->ShowPane(kModulePaneId, false);
    EXPECT_FALSE(Shown(wxString::Format("%d", kActiveScreenPaneId)));
    m_frame->SetPreviewMode(false);
    UiTestPump(100);
    EXPECT_TRUE(Shown(wxString::Format("%d", kActiveScreenPaneId)));
    EXPECT_FALSE(Shown(wxString::Format("%d", kModulePaneId)));
    m_frame->SetPreviewMode(false);  // not in preview: nothing changes
    EXPECT_TRUE(Shown(wxString::Format("%d", kCasePaneId)));
    m_frame->Close(true);
    m_frame = nullptr;
    UiTestPump(100);
  }
}

// The bar's expand button: a triangle while every button fits; chevrons besides once some do
// not, and its menu then lists those buttons, a line and "Customize..." (35001), in each language.
TEST_F(FrameBars, TheExpandButtonListsTheButtonsThatDoNotFitAndCustomize) {
  struct {
    const char* language;
    const wchar_t* customize;
  } cases[] = {{"en", L"Customize..."}, {"jp", L"ユーザー設定..."}, {"ch", L"自定义..."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    OpenFrame(c.language);
    wxAuiToolBar* bar = Bar();
    ASSERT_NE(nullptr, bar);
    for (size_t i = 0; i < bar->GetToolCount(); ++i) EXPECT_TRUE(bar->GetToolFitsByIndex(int(i))) << i;
    const std::string wide = UiTestScreenshotPath(std::string("ide-toolbar-") + c.language);
    EXPECT_GT(ExpandButtonMarks(wide, false), 3);
    EXPECT_EQ(0, ExpandButtonMarks(wide, true));

    m_frame->SetSize(wxSize(430, 700));
    UiTestPump(300);
    std::vector<std::wstring> expected;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      const wxAuiToolBarItem* item = bar->FindToolByIndex(int(i));
      if (bar->GetToolFitsByIndex(int(i))) continue;
      if (item->GetKind() != wxITEM_SEPARATOR)
        expected.push_back(item->GetLabel().ToStdWstring());
      else if (!expected.empty() && expected.back() != L"-")
        expected.push_back(L"-");
    }
    ASSERT_FALSE(expected.empty());
    if (expected.back() != L"-") expected.push_back(L"-");
    expected.push_back(c.customize);
    const std::string narrow = UiTestScreenshotPath(std::string("ide-toolbar-narrow-") + c.language);
    EXPECT_GT(ExpandButtonMarks(narrow, false), 3);
    EXPECT_GT(ExpandButtonMarks(narrow, true), 10);

    // A real click on the button; once the menu shows, the screen is saved and its last entry chosen.
    std::vector<std::wstring> listed;
    bool customize = false;
    bar->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
      if (event.GetMenu() && listed.empty())
        for (wxMenuItem* item : event.GetMenu()->GetMenuItems())
          listed.push_back(item->IsSeparator() ? L"-" : item->GetItemLabelText().ToStdWstring());
      event.Skip();
    });
    m_frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { customize = true; }, IDS_CUSTOMIZE);
    wxTimer pick;
    pick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      CPixelBitmap screen;
      if (CaptureScreen(&screen))
        SaveImageFile(screen, UiTestScreenshotPath(std::string("ide-toolbar-expand-menu-") + c.language), "image/png");
      wxUIActionSimulator keys;
      keys.Char(WXK_UP);
      keys.Char(WXK_RETURN);
    });
    pick.StartOnce(800);
    wxUIActionSimulator pointer;
    const wxRect button = bar->GetScreenRect();
    pointer.MouseMove(button.GetRight() - 6, button.y + button.height / 2);
    UiTestPump(100);
    pointer.MouseClick();
    for (int waited = 0; !customize && waited < 5000; waited += 50) UiTestPump(50);
    EXPECT_TRUE(customize);
    EXPECT_EQ(expected, listed);
    m_frame->Close(true);
    m_frame = nullptr;
    UiTestPump(100);
  }
}

// Ends every modal dialog that shows while it lives and keeps their titles, so that a command
// that opens one never leaves the test waiting.
class CModalCloser {
 public:
  CModalCloser() {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal()) {
          titles.push_back(dialog->GetTitle().ToStdWstring());
          dialog->EndModal(wxID_CANCEL);
        }
    });
    m_timer.Start(200);
  }
  std::vector<std::wstring> titles;

 private:
  wxTimer m_timer;
};

// The customise sheet acts at once and stores nothing. A command dragged onto the bar becomes a
// button where it was dropped and runs the command; one dropped off the bar adds nothing; a
// button dragged off the bar goes. Ctrl+Shift+K assigned to Settings (18212) opens Settings, a
// key already bound keeps its first binding, Reset All takes the new key away; the next start
// has the library's bar and keys.
TEST_F(FrameBars, CustomizeActsAtOnceAndTheNextStartHasTheLibrarysBarAndKeys) {
  OpenFrame("en");
  ASSERT_NE(nullptr, m_frame->OpenCaseDocument(Utf8ToWide(NewCase("customized")), L"customized"));
  wxAuiToolBar* bar = Bar();
  const size_t tools = bar->GetToolCount();
  const int settingsAt = IndexOf(kSettingsCommand);
  ASSERT_GE(settingsAt, 0);
  ASSERT_NE(nullptr, bar->FindTool(kReportsCommand));
  AcceleratorEntry ctrlShiftK, ctrlF5;
  ASSERT_TRUE(CShortcutTable::KeyOf('K', true, true, false, &ctrlShiftK));
  ASSERT_TRUE(CShortcutTable::KeyOf(WXK_F5, true, false, false, &ctrlF5));
  EXPECT_EQ(0, m_frame->GetShortcuts().CommandOf(ctrlShiftK));
  bool shown = false;
  UiTestWhenShown(AfxLoadString(IDS_CUSTOMIZE_SHEET), [&](wxTopLevelWindow* w) {
    shown = true;
    auto* sheet = dynamic_cast<wxPropertySheetDialog*>(w);
    ASSERT_NE(nullptr, sheet);
    auto* categories = wxDynamicCast(w->FindWindow(27411), wxListBox);
    auto* commands = wxDynamicCast(w->FindWindow(27412), wxListBox);
    ASSERT_TRUE(categories && commands);
    EXPECT_EQ(4u, categories->GetCount());
    Pick(categories, L"Built-in Menus");
    EXPECT_EQ(0u, commands->GetCount());
    Pick(categories, L"New Menu");
    EXPECT_EQ(0u, commands->GetCount());
    Pick(categories, L"All Commands");
    // Dropped on the left half of Settings: the new button comes before it.
    const wxRect settings = bar->GetToolRect(kSettingsCommand);
    Drag(commands, L"Close All", bar->ClientToScreen(wxPoint(settings.x + 4, settings.y + settings.height / 2)));
    EXPECT_EQ(tools + 1, bar->GetToolCount());
    EXPECT_EQ(settingsAt, IndexOf(kCloseAllCommand));
    EXPECT_EQ(settingsAt + 1, IndexOf(kSettingsCommand));
    Drag(commands, L"Help", OffTheBar(w));
    EXPECT_EQ(tools + 1, bar->GetToolCount());
    // The frame is disabled under the modal sheet, yet a button dragged off its bar goes.
    DragPointer(OnButton(kReportsCommand), OffTheBar(w));
    EXPECT_EQ(tools, bar->GetToolCount());
    EXPECT_EQ(nullptr, bar->FindTool(kReportsCommand));

    sheet->GetBookCtrl()->SetSelection(1);
    UiTestPump(200);
    Pick(wxDynamicCast(w->FindWindow(27421), wxListBox), L"Settings");
    wxWindow* field = w->FindWindow(27423);
    ASSERT_NE(nullptr, field);
    wxUIActionSimulator keys;
    field->SetFocus();
    UiTestPump(100);
    keys.Char('K', wxMOD_CONTROL | wxMOD_SHIFT);
    UiTestPump(200);
    EXPECT_EQ(L"Ctrl+Shift+K", UiTestText(w, 27423));
    EXPECT_TRUE(UiTestPress(w, 27424));
    EXPECT_EQ(kSettingsCommand, m_frame->GetShortcuts().CommandOf(ctrlShiftK));
    EXPECT_EQ(L"Ctrl+Shift+K", wxDynamicCast(w->FindWindow(27422), wxListBox)->GetString(0).ToStdWstring());
    // Remove takes the picked key away at once.
    AcceleratorEntry ctrlShiftJ;
    ASSERT_TRUE(CShortcutTable::KeyOf('J', true, true, false, &ctrlShiftJ));
    field->SetFocus();
    keys.Char('J', wxMOD_CONTROL | wxMOD_SHIFT);
    UiTestPump(200);
    EXPECT_TRUE(UiTestPress(w, 27424));
    auto* current = wxDynamicCast(w->FindWindow(27422), wxListBox);
    ASSERT_EQ(2u, current->GetCount());
    current->SetSelection(1);
    EXPECT_TRUE(UiTestPress(w, 27425));
    EXPECT_EQ(0, m_frame->GetShortcuts().CommandOf(ctrlShiftJ));
    EXPECT_EQ(kSettingsCommand, m_frame->GetShortcuts().CommandOf(ctrlShiftK));
    EXPECT_EQ(1u, current->GetCount());
    // A key bound already keeps its first binding.
    field->SetFocus();
    keys.Char(WXK_F5, wxMOD_CONTROL);
    UiTestPump(200);
    EXPECT_FALSE(UiTestText(w, 27427).empty());  // what it runs now
    EXPECT_TRUE(UiTestPress(w, 27424));
    EXPECT_EQ(10916, m_frame->GetShortcuts().CommandOf(ctrlF5));

    sheet->GetBookCtrl()->SetSelection(2);
    UiTestPump(200);
    EXPECT_EQ(L"", bar->FindTool(kSettingsCommand)->GetShortHelp().ToStdWstring());
    EXPECT_TRUE(UiTestPress(w, 27431));
    EXPECT_EQ(L"Settings (Ctrl+Shift+K)", bar->FindTool(kSettingsCommand)->GetShortHelp().ToStdWstring());
    UiTestPress(w, wxID_OK);
  });
  wxCommandEvent customize(wxEVT_MENU, IDS_CUSTOMIZE);
  m_frame->ProcessWindowEvent(customize);
  ASSERT_TRUE(shown);
  UiTestPump(200);

  // The new button runs Close All.
  ASSERT_EQ(1u, m_frame->GetDocumentTabs()->GetPageCount());
  wxUIActionSimulator user;
  user.MouseMove(OnButton(kCloseAllCommand));
  UiTestPump(100);
  user.MouseClick();
  for (int waited = 0; m_frame->GetDocumentTabs()->GetPageCount() && waited < 3000; waited += 50) UiTestPump(50);
  EXPECT_EQ(0u, m_frame->GetDocumentTabs()->GetPageCount());

  // Ctrl+Shift+K opens Settings, with no document open.
  {
    CModalCloser closer;
    // No window manager gives the frame the focus back after the sheet here; once active, the
    // frame finds a window for the keys itself (the closed document had the focus).
    m_frame->Raise();
    UiTestPump(300);
    user.Char('K', wxMOD_CONTROL | wxMOD_SHIFT);
    for (int waited = 0; closer.titles.empty() && waited < 5000; waited += 50) UiTestPump(50);
    EXPECT_EQ(std::vector<std::wstring>{AfxLoadString(IDS_SETTINGS)}, closer.titles);
  }

  // Reset All takes it away.
  UiTestWhenShown(AfxLoadString(IDS_CUSTOMIZE_SHEET), [&](wxTopLevelWindow* w) {
    dynamic_cast<wxPropertySheetDialog*>(w)->GetBookCtrl()->SetSelection(1);
    UiTestPump(200);
    EXPECT_TRUE(UiTestPress(w, 27426));
    UiTestPress(w, wxID_OK);
  });
  m_frame->ProcessWindowEvent(customize);
  EXPECT_EQ(0, m_frame->GetShortcuts().CommandOf(ctrlShiftK));
  EXPECT_EQ(10916, m_frame->GetShortcuts().CommandOf(ctrlF5));
  {
    CModalCloser closer;
    user.Char('K', wxMOD_CONTROL | wxMOD_SHIFT);
    UiTestPump(1000);
    EXPECT_TRUE(closer.titles.empty());
  }

  // The next start: the library's bar and keys.
  m_frame->Close(true);
  m_frame = nullptr;
  UiTestPump(200);
  OpenFrame("en");
  EXPECT_EQ(tools, Bar()->GetToolCount());
  EXPECT_EQ(settingsAt, IndexOf(kSettingsCommand));
  EXPECT_NE(nullptr, Bar()->FindTool(kReportsCommand));
  EXPECT_EQ(nullptr, Bar()->FindTool(kCloseAllCommand));
  EXPECT_EQ(0, m_frame->GetShortcuts().CommandOf(ctrlShiftK));
}

// The sheet's three pages in each language: every control of the templates is there, every
// label, button and check box has its text, and none lies outside its window.
TEST_F(FrameBars, TheCustomizeSheetShowsItsPagesInEachLanguage) {
  const struct {
    const char* name;
    std::vector<int> controls;
  } pages[] = {{"commands", {27411, 27412, 27413}},
               {"keyboard", {27421, 27422, 27423, 27424, 27425, 27426, 27427}},
               {"options", {27431, 27432}}};
  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    OpenFrame(language);
    bool shown = false;
    UiTestWhenShown(AfxLoadString(IDS_CUSTOMIZE_SHEET), [&](wxTopLevelWindow* w) {
      shown = true;
      auto* sheet = dynamic_cast<wxPropertySheetDialog*>(w);
      ASSERT_NE(nullptr, sheet);
      for (size_t page = 0; page < std::size(pages); ++page) {
        SCOPED_TRACE(pages[page].name);
        sheet->GetBookCtrl()->SetSelection(page);
        UiTestPump(200);
        for (int id : pages[page].controls) EXPECT_NE(nullptr, w->FindWindow(id)) << id;
        std::vector<wxWindow*> windows{sheet->GetBookCtrl()->GetPage(page)};
        for (size_t i = 0; i < windows.size(); ++i) {
          wxWindow* window = windows[i];
          for (wxWindow* child : window->GetChildren()) windows.push_back(child);
          if (i == 0) continue;
          const wxRect inParent(window->GetPosition(), window->GetSize());
          EXPECT_TRUE(wxRect(window->GetParent()->GetClientSize()).Contains(inParent)) << window->GetId();
          const bool labelled = dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxButton*>(window) ||
                                dynamic_cast<wxCheckBox*>(window);
          if (labelled && window->GetId() != 27427) {  // what a pressed key runs: empty until one is pressed
            EXPECT_FALSE(window->GetLabel().empty()) << window->GetId();
          }
        }
        UiTestScreenshot(w, UiTestScreenshotPath(std::string("ide-customize-") + pages[page].name + "-" + language));
      }
      UiTestPress(w, wxID_CANCEL);
    });
    wxCommandEvent customize(wxEVT_MENU, IDS_CUSTOMIZE);
    m_frame->ProcessWindowEvent(customize);
    EXPECT_TRUE(shown);
    m_frame->Close(true);
    m_frame = nullptr;
    UiTestPump(100);
  }
}

}  // namespace
