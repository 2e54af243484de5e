// The colour static control: colours by state, and what it really paints.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/generic/stattextg.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <algorithm>

#include "client/common/controls/colorstatic.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {
// One display of their own for the tests that read pixels or move the pointer: the
// toolkit stays on the display it first opened.
CPrivateDisplay& OwnDisplay() {
  static CPrivateDisplay display;
  return display;
}
}  // namespace

TEST(ColorStaticColours, MasksSelectStatesAndGettersListThemInOrder) {
  ASSERT_TRUE(UiEnsureApp());  // the default colours are the system's
  CColorStatic label;
  label.SetTextColor(RGB(255, 0, 0), CColorStatic::kAllStates);
  label.SetTextColor(RGB(0, 0, 255), CColorStatic::kHovered);
  COLORREF colours[3] = {0, 0, 0};
  label.GetTextColor(colours, CColorStatic::kAllStates);
  EXPECT_EQ(RGB(255, 0, 0), colours[0]);
  EXPECT_EQ(RGB(0, 0, 255), colours[1]);
  EXPECT_EQ(RGB(255, 0, 0), colours[2]);
  COLORREF two[2] = {0, 0};
  label.GetTextColor(two, CColorStatic::kHovered | CColorStatic::kClicked);
  EXPECT_EQ(RGB(0, 0, 255), two[0]);
  EXPECT_EQ(RGB(255, 0, 0), two[1]);
  EXPECT_EQ(0x0000FFu, RGB(255, 0, 0));  // red in the low byte
}

TEST(ColorStaticPaint, FillsWithItsColourAndSurvivesItsControl) {
  CPrivateDisplay& display = OwnDisplay();  // its pixels are read off the screen: no other window may cover them
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(UiEnsureApp());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "colour", wxPoint(20, 20), wxDefaultSize, wxBORDER_NONE);
  frame->SetClientSize(300, 60);
  auto* text = new wxGenericStaticText(frame, 1025, "label", wxPoint(0, 0), wxSize(300, 60));
  frame->Show();
  {
    CColorStatic label;
    ASSERT_TRUE(label.SubclassWindow(text));
    EXPECT_FALSE(label.SubclassWindow(text));
    label.SetBkColor(RGB(0, 128, 0), CColorStatic::kAllStates);
    label.SetTextColor(RGB(255, 0, 0), CColorStatic::kAllStates);
    ASSERT_TRUE(label.SetFontFace(L"Tahoma", 20));
    label.SetWindowText(L"id 属性发生了变化");
    UiTestPump(200);
    const std::string path = UiTestScreenshotPath("colorstatic");
    ASSERT_TRUE(UiTestScreenshot(text, path));
    wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(wxColour(0, 128, 0), wxColour(shot.GetRed(295, 55), shot.GetGreen(295, 55), shot.GetBlue(295, 55)));
    int red = 0;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 30; ++y)
        if (shot.GetRed(x, y) > 200 && shot.GetGreen(x, y) < 60) ++red;
    EXPECT_GT(red, 20) << "the text is painted red";
  }
  // The control outlives the object: it paints on without it.
  text->Refresh();
  UiTestPump(100);
  frame->Destroy();
  UiTestPump(50);
}

namespace {

wxColour PixelOf(wxWindow* window, const std::string& name, int x, int y) {
  const std::string path = UiTestScreenshotPath(name);
  if (!UiTestScreenshot(window, path)) return wxColour();
  wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  const wxColour colour =
      shot.IsOk() ? wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) : wxColour();
  return colour;
}

void PointerTo(wxWindow* window, wxPoint client) {
  const wxPoint at = window->ClientToScreen(client);
  SetCursorPos(at.x, at.y);
  UiTestPump(200);
}

}  // namespace

// Real pointer moves and a click: the fill follows the state, a click reaches the dialog as
// the label's command, leaving ends both looks; the parent's colour is read at each paint.
TEST(ColorStaticPaint, StatesFollowThePointerAndTheParentsColourIsReadAtEachPaint) {
  ASSERT_TRUE(OwnDisplay().ok());
  ASSERT_TRUE(UiEnsureApp());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "states", wxPoint(20, 20), wxDefaultSize, wxBORDER_NONE);
  frame->SetClientSize(400, 200);
  auto* panel = new wxPanel(frame);  // a frame's only child fills it
  auto* text = new wxGenericStaticText(panel, 1272, "Preview", wxPoint(50, 50), wxSize(200, 60));
  int clicks = 0;
  panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == 1272; });
  frame->Show();
  CColorStatic label;
  ASSERT_TRUE(label.SubclassWindow(text));
  label.SetBkColor(RGB(0, 160, 0), CColorStatic::kNormal);
  label.SetBkColor(RGB(0, 0, 200), CColorStatic::kHovered);
  label.SetBkColor(RGB(200, 0, 0), CColorStatic::kClicked);
  PointerTo(frame, wxPoint(380, 180));
  EXPECT_EQ(wxColour(0, 160, 0), PixelOf(text, "colorstatic-normal", 195, 55));
  PointerTo(text, wxPoint(100, 30));
  EXPECT_EQ(CColorStatic::STATE_HOVERED, label.GetState());
  EXPECT_EQ(wxColour(0, 0, 200), PixelOf(text, "colorstatic-hovered", 195, 55));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(200);
  EXPECT_EQ(wxColour(200, 0, 0), PixelOf(text, "colorstatic-clicked", 195, 55));
  EXPECT_EQ(1, clicks);
  PointerTo(frame, wxPoint(380, 180));
  EXPECT_EQ(CColorStatic::STATE_NORMAL, label.GetState());
  PointerTo(text, wxPoint(100, 30));
  EXPECT_EQ(CColorStatic::STATE_HOVERED, label.GetState()) << "leaving ended the clicked look";
  PointerTo(frame, wxPoint(380, 180));

  label.SetParentBackground(TRUE);
  panel->SetBackgroundColour(wxColour(230, 200, 0));
  panel->Refresh();
  label.Redraw();
  UiTestPump(100);
  EXPECT_EQ(wxColour(230, 200, 0), PixelOf(text, "colorstatic-parent", 195, 55));
  panel->SetBackgroundColour(wxColour(0, 200, 200));
  panel->Refresh();
  label.Redraw();
  UiTestPump(100);
  EXPECT_EQ(wxColour(0, 200, 200), PixelOf(text, "colorstatic-parent-recoloured", 195, 55));
  frame->Destroy();
  UiTestPump(50);
}

// Text centred both ways stays one line in the middle; left-aligned text wraps at the width.
TEST(ColorStaticPaint, CentredTextIsOneMiddleLineAndOtherTextWraps) {
  ASSERT_TRUE(OwnDisplay().ok());
  ASSERT_TRUE(UiEnsureApp());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "align", wxPoint(20, 20), wxDefaultSize, wxBORDER_NONE);
  frame->SetClientSize(420, 220);
  auto* panel = new wxPanel(frame);
  auto* centred = new wxGenericStaticText(panel, 1, "", wxPoint(0, 0), wxSize(400, 100),
                                          wxALIGN_CENTRE_HORIZONTAL | wxALIGN_CENTRE_VERTICAL | wxST_NO_AUTORESIZE);
  auto* wrapped = new wxGenericStaticText(panel, 2, "", wxPoint(0, 110), wxSize(120, 100), wxST_NO_AUTORESIZE);
  frame->Show();
  CColorStatic middle, wrapping;
  ASSERT_TRUE(middle.SubclassWindow(centred));
  ASSERT_TRUE(wrapping.SubclassWindow(wrapped));
  for (CColorStatic* label : {&middle, &wrapping}) {
    label->SetBkColor(RGB(255, 255, 255), CColorStatic::kAllStates);
    label->SetTextBkColor(RGB(255, 255, 255), CColorStatic::kAllStates);
    label->SetTextColor(RGB(0, 0, 0), CColorStatic::kAllStates);
  }
  middle.SetWindowText(L"MMMM");
  wrapping.SetWindowText(L"one two three four five six seven eight nine ten eleven");
  UiTestPump(200);
  auto inkBounds = [](wxWindow* window, const std::string& name) {
    const std::string path = UiTestScreenshotPath(name);
    wxRect ink;
    if (!UiTestScreenshot(window, path)) return ink;
    wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    int left = shot.GetWidth(), top = shot.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < shot.GetHeight(); ++y)
      for (int x = 0; x < shot.GetWidth(); ++x)
        if (shot.GetRed(x, y) < 128) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right >= 0) ink = wxRect(left, top, right - left + 1, bottom - top + 1);
    return ink;
  };
  const wxRect middleInk = inkBounds(centred, "colorstatic-centred");
  ASSERT_FALSE(middleInk.IsEmpty());
  EXPECT_NEAR(200, middleInk.x + middleInk.width / 2, 4);
  EXPECT_NEAR(50, middleInk.y + middleInk.height / 2, 4);
  const wxRect wrappedInk = inkBounds(wrapped, "colorstatic-wrapped");
  ASSERT_FALSE(wrappedInk.IsEmpty());
  EXPECT_LE(wrappedInk.GetRight(), 120);
  EXPECT_GT(wrappedInk.height, 2 * wrapped->GetCharHeight()) << "three lines or more";
  frame->Destroy();
  UiTestPump(50);
}
