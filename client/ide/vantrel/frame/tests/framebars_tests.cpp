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

}  // namespace
