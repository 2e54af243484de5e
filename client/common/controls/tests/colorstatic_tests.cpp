// The colour static control: colours by state, and what it really paints.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/generic/stattextg.h>
#include <wx/image.h>

#include "client/common/controls/colorstatic.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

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
  static CPrivateDisplay display;  // its pixels are read off the screen: no other window may cover them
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
