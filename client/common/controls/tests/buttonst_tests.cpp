// The colour button: a dialog's button shows the colours of its state (read off the screen
// of a private display) and still answers real clicks and keys as the dialog's own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include <cstdlib>

#include "client/common/controls/buttonst.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

class ButtonST : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // pixels are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    m_frame = new wxFrame(nullptr, wxID_ANY, "colour button", wxPoint(20, 20), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(400, 200);
    m_panel = new wxPanel(m_frame);
    m_before = new wxButton(m_panel, 1, "before", wxPoint(10, 10), wxSize(80, 30));
    m_old = new wxButton(m_panel, 1007, "Ok", wxPoint(100, 60), wxSize(120, 40));
    m_after = new wxButton(m_panel, 1008, "Cancel", wxPoint(100, 120), wxSize(120, 40));
    m_panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_clicks.push_back(e.GetId()); });
    m_frame->Show();
    UiTestPump(100);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    UiTestPump(50);
  }
  // The button's part of a screenshot of the whole panel.
  wxImage ShotOf(wxWindow* button, const std::string& name) {
    const std::string path = UiTestScreenshotPath(name);
    if (!UiTestScreenshot(m_panel, path)) return wxImage();
    wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return shot.IsOk() ? shot.GetSubImage(button->GetRect()) : wxImage();
  }
  wxColour PixelOf(wxWindow* button, const std::string& name, int x, int y) {
    const wxImage shot = ShotOf(button, name);
    return shot.IsOk() ? wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)) : wxColour();
  }
  // Pixels of about the text's colour inside the button (the label is painted in it, smoothed).
  int InkOf(wxWindow* button, const std::string& name, const wxColour& ink) {
    const wxImage shot = ShotOf(button, name);
    if (!shot.IsOk()) return -1;
    int count = 0;
    for (int y = 4; y < shot.GetHeight() - 4; ++y)
      for (int x = 4; x < shot.GetWidth() - 4; ++x)
        count += std::abs(shot.GetRed(x, y) - ink.Red()) < 48 && std::abs(shot.GetGreen(x, y) - ink.Green()) < 48 &&
                 std::abs(shot.GetBlue(x, y) - ink.Blue()) < 48;
    return count;
  }
  static void PointerTo(wxWindow* window, wxPoint client) {
    const wxPoint at = window->ClientToScreen(client);
    SetCursorPos(at.x, at.y);
    UiTestPump(200);
  }
  // The dialog's colours for OK and Cancel: grey face, blue under the pointer.
  static void Colour(CButtonST* button) {
    ASSERT_TRUE(button->SetColor(CButtonST::kBackgroundOut, RGB(240, 240, 240)));
    button->SetColor(CButtonST::kTextOut, RGB(0, 0, 0));
    button->SetColor(CButtonST::kBackgroundFocus, RGB(240, 240, 240));
    button->SetColor(CButtonST::kTextFocus, RGB(0, 0, 0));
    button->SetColor(CButtonST::kBackgroundOver, RGB(0, 123, 238));
    button->SetColor(CButtonST::kTextOver, RGB(255, 255, 255));
  }

  wxFrame* m_frame = nullptr;
  wxPanel* m_panel = nullptr;
  wxButton *m_before = nullptr, *m_old = nullptr, *m_after = nullptr;
  std::vector<int> m_clicks;
};

TEST_F(ButtonST, AttachesOnceAndKeepsColoursByIndex) {
  CButtonST button;
  ASSERT_TRUE(button.SubclassDlgItem(1007, m_panel));
  EXPECT_EQ(m_old, button.GetWindow());
  EXPECT_FALSE(button.SubclassWindow(m_after));
  CButtonST none;
  EXPECT_FALSE(none.SubclassDlgItem(4711, m_panel));
  EXPECT_FALSE(none.SubclassWindow(nullptr));

  COLORREF colour = 0;
  EXPECT_FALSE(button.SetColor(CButtonST::kColorCount, RGB(1, 2, 3)));
  EXPECT_FALSE(button.SetColor(-1, RGB(1, 2, 3)));
  EXPECT_FALSE(button.GetColor(CButtonST::kColorCount, &colour));
  ASSERT_TRUE(button.SetColor(CButtonST::kTextFocus, RGB(1, 2, 3)));
  ASSERT_TRUE(button.GetColor(CButtonST::kTextFocus, &colour));
  EXPECT_EQ(RGB(1, 2, 3), colour);
  ASSERT_TRUE(button.GetColor(CButtonST::kTextOut, &colour));
  EXPECT_NE(RGB(1, 2, 3), colour) << "one index only";
}

// The button goes first: the object outlives it without touching it.
TEST_F(ButtonST, OutlivesItsButton) {
  CButtonST button;
  ASSERT_TRUE(button.SubclassWindow(m_old));
  m_old->Destroy();
  m_old = nullptr;
  UiTestPump(50);
  EXPECT_EQ(nullptr, button.GetWindow());
  EXPECT_TRUE(button.SetColor(CButtonST::kBackgroundOut, RGB(9, 9, 9)));
}

// Real pointer moves: the colours follow the pointer and the focus, the text included, and
// a click still reaches the dialog as the button's command.
TEST_F(ButtonST, ShowsTheColoursOfItsStateAndStillClicks) {
  CButtonST button;
  ASSERT_TRUE(button.SubclassWindow(m_old));
  Colour(&button);
  PointerTo(m_panel, wxPoint(380, 180));
  EXPECT_EQ(CButtonST::kOut, button.GetState());
  EXPECT_EQ(wxColour(240, 240, 240), PixelOf(m_old, "buttonst-out", 10, 20));
  EXPECT_GT(InkOf(m_old, "buttonst-out-text", *wxBLACK), 10) << "black text";

  PointerTo(m_old, wxPoint(60, 20));
  EXPECT_EQ(CButtonST::kOver, button.GetState());
  EXPECT_EQ(wxColour(0, 123, 238), PixelOf(m_old, "buttonst-over", 10, 20));
  EXPECT_GT(InkOf(m_old, "buttonst-over-text", *wxWHITE), 10) << "white text";

  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(200);
  EXPECT_EQ(std::vector<int>{1007}, m_clicks);

  // Away with the focus: the focus colours; the focus gone: the colours of the pointer away.
  m_old->SetFocus();
  PointerTo(m_panel, wxPoint(380, 180));
  button.SetColor(CButtonST::kBackgroundFocus, RGB(200, 0, 0));
  EXPECT_EQ(CButtonST::kFocus, button.GetState());
  EXPECT_EQ(wxColour(200, 0, 0), PixelOf(m_old, "buttonst-focus", 10, 20));
  m_before->SetFocus();
  UiTestPump(100);
  EXPECT_EQ(CButtonST::kOut, button.GetState());
  EXPECT_EQ(wxColour(240, 240, 240), PixelOf(m_old, "buttonst-out-again", 10, 20));
}

}  // namespace
