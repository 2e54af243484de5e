// A docking pane floated, moved and docked again with the pointer, on a display of its own,
// in each language: the floating frame's look and its caption.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/theme/dockingpanetheme.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

namespace {

// A real drag with the pointer: quick steps, then the last 20 pixels in steps of 2, as slow as a
// hand that aims (the floating frame reads only slow moves as a drag toward a dock).
void Drag(const wxPoint& from, const wxPoint& to) {
  wxUIActionSimulator pointer;
  pointer.MouseMove(from);
  UiTestPump(50);
  pointer.MouseDown();
  UiTestPump(50);
  const wxPoint way = to - from;
  const int length = std::max(std::abs(way.x), std::abs(way.y));
  for (int done = 0; done < length;) {
    done = std::min(length, done + (length - done > 20 ? 20 : 2));
    pointer.MouseMove(from + way * done / length);
    UiTestPump(10);
  }
  UiTestPump(100);
  pointer.MouseUp();
  UiTestPump(400);
}

bool Grey(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) == 240 && image.GetGreen(x, y) == 240 && image.GetBlue(x, y) == 240;
}

int Dark(const wxImage& image, const wxRect& area) {
  int n = 0;
  for (int y = area.y; y < area.GetBottom(); ++y)
    for (int x = area.x; x < area.GetRight(); ++x)
      n += image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60;
  return n;
}

// The case pane dragged out by its caption floats in an undecorated frame: three grey 1-pixel
// rectangles and a caption 3 pixels higher than a docked one, with the pane's icon and its black
// title (build/screenshots/ide-floating-pane-<lang>.png); its caption moves the frame, and
// dropped at the frame's left edge it docks there again.
TEST(FloatingPane, FloatsUndecoratedMovesByItsCaptionAndDocksAgain) {
  static CPrivateDisplay display;
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(UiEnsureApp());
  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(nullptr, library);
    AfxSetResourceHandle(library);
    auto* frame = new wxFrame(nullptr, wxID_ANY, L"panes", wxPoint(0, 0), wxSize(1000, 700));
    CKORVELPaneManager panes(frame);
    const wxImage icons = LoadResourceImage(library, IDB_PANES);
    ASSERT_TRUE(icons.IsOk());
    auto* content = new wxWindow(frame, wxID_ANY);
    content->SetBackgroundColour(*wxWHITE);
    panes.AddPane(content, wxAuiPaneInfo()
                               .Name(L"case")
                               .Caption(AfxLoadString(IDS_PANE_CASE))
                               .Icon(wxBitmap(icons.GetSubImage(wxRect(0, 0, 16, 16))))
                               .BestSize(wxSize(260, 400))
                               .Left());
    panes.AddPane(new wxWindow(frame, wxID_ANY), wxAuiPaneInfo().Name(L"documents").CenterPane());
    panes.Update();
    frame->Show();
    UiTestPump(400);

    wxAuiPaneInfo& pane = panes.GetPane(L"case");
    const wxRect docked = pane.window->GetScreenRect();
    Drag(wxPoint(docked.x + 60, docked.y - CKORVELDockingPaneTheme::kCaptionHeight / 2),
         wxPoint(docked.x + 460, docked.y + 160));
    ASSERT_TRUE(pane.IsFloating());
    auto* floating = dynamic_cast<CKORVELFloatingFrame*>(pane.frame);
    ASSERT_NE(nullptr, floating);
    const wxRect outer = floating->GetScreenRect();
    EXPECT_EQ(wxPoint(3, 3 + CKORVELFloatingPaneTheme::kCaptionHeight),
              pane.window->GetScreenPosition() - outer.GetPosition());

    const std::string shot = UiTestScreenshotPath(std::string("ide-floating-pane-") + language);
    ASSERT_TRUE(UiTestScreenshot(floating, shot));
    const wxImage image(wxString::FromUTF8(shot), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(outer.GetSize(), image.GetSize());
    const int w = image.GetWidth(), h = image.GetHeight(), band = 3 + CKORVELFloatingPaneTheme::kCaptionHeight;
    int off = 0;
    for (int i = 0; i < 3; ++i) {
      for (int x = 0; x < w; ++x) off += !Grey(image, x, i) + !Grey(image, x, h - 1 - i);
      for (int y = 0; y < h; ++y) off += !Grey(image, i, y) + !Grey(image, w - 1 - i, y);
    }
    EXPECT_EQ(0, off) << "the three rectangles";
    // The caption: grey to its last row, the icon at its start, the black title after it.
    int greyBand = 0, blue = 0;
    for (int x = 3; x < w - 3; ++x) greyBand += Grey(image, x, band - 1);
    EXPECT_GT(greyBand, (w - 6) * 9 / 10);
    for (int y = 3; y < band; ++y)
      for (int x = 3; x < 30; ++x) blue += image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 80;
    EXPECT_GT(blue, 10) << "the pane's icon";
    EXPECT_GT(Dark(image, wxRect(30, 3, w / 2, band - 3)), 5) << "the title";

    // Moved by its caption, it stays floating where it was dropped.
    Drag(outer.GetPosition() + wxPoint(80, 12), outer.GetPosition() + wxPoint(-20, 72));
    EXPECT_TRUE(pane.IsFloating());
    const wxPoint moved = floating->GetScreenPosition() - outer.GetPosition();
    EXPECT_NEAR(-100, moved.x, 4);
    EXPECT_NEAR(60, moved.y, 4);

    // Dropped at the frame's left edge, it docks there again.
    const wxPoint grip = floating->GetScreenPosition() + wxPoint(80, 12);
    Drag(grip, wxPoint(frame->GetScreenPosition().x + 4, grip.y + 40));
    EXPECT_FALSE(pane.IsFloating());
    EXPECT_EQ(wxAUI_DOCK_LEFT, pane.dock_direction);
    EXPECT_TRUE(pane.window->IsShownOnScreen());

    // Floated by command, its caption's close button closes the pane: no empty frame stays.
    pane.Float();
    panes.Update();
    UiTestPump(300);
    wxWindow* closing = pane.frame;
    ASSERT_NE(nullptr, closing);
    const wxRect caption = closing->GetScreenRect();
    wxUIActionSimulator pointer;
    pointer.MouseMove(caption.GetRight() - 3 - 9, caption.y + 3 + CKORVELFloatingPaneTheme::kCaptionHeight / 2);
    UiTestPump(50);
    pointer.MouseClick();
    UiTestPump(400);
    EXPECT_FALSE(pane.IsShown());
    EXPECT_EQ(nullptr, pane.frame);

    panes.UnInit();
    frame->Destroy();
    UiTestPump(100);
    AfxSetResourceHandle(nullptr);
  }
}

}  // namespace
