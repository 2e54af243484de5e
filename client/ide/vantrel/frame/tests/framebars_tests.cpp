// The frame's bars against the local service: preview mode hides the toolbar, the tab strip
// and the docking panes and gives back what was shown. Screenshots in build/screenshots.
#include <gtest/gtest.h>
#include <json/value.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "client/common/interfmanager/testing/asktestservice.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/frame/mainframe.h"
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

}  // namespace
