// The mask over a window's client area, on the test display: what it hides and shows again,
// how it looks, and that it goes with its target.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "client/web/lumbrel/record/maskwindow.h"
#include "platform/input/capture.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

class MaskWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // reads screen pixels: no other test's window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    frame_ = new wxFrame(nullptr, wxID_ANY, "mask target", wxPoint(100, 100), wxSize(320, 240));
    target_ = new wxPanel(frame_, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    list_ = new wxPanel(target_, wxID_ANY, wxPoint(0, 0), wxSize(300, 150));
    list_->SetBackgroundColour(*wxGREEN);
    button_ = new wxButton(target_, wxID_ANY, "free", wxPoint(10, 160), wxSize(80, 30));
    hidden_ = new wxPanel(target_, wxID_ANY, wxPoint(200, 160), wxSize(20, 20));
    hidden_->Hide();
    frame_->Show();
    UiTestPump(300);
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    UiTestPump(50);
  }

  // The colour the screen shows at a point of the target's client area.
  ARGB ScreenAt(int x, int y) {
    const wxPoint at = target_->ClientToScreen(wxPoint(x, y));
    CPixelBitmap shot;
    if (!CaptureScreenRect(RECT{at.x, at.y, at.x + 1, at.y + 1}, &shot)) return 0;
    return shot.GetPixel(0, 0);
  }

  wxFrame* frame_ = nullptr;
  wxPanel* target_ = nullptr;
  wxPanel* list_ = nullptr;
  wxButton* button_ = nullptr;
  wxPanel* hidden_ = nullptr;
};

TEST_F(MaskWindowTest, ChildModeCoversWithItsFaceAndGivesTheChildrenBack) {
  CMaskWindow mask;
  EXPECT_FALSE(mask.Show(nullptr, FALSE, FALSE, nullptr, *wxBLACK, 150));
  ASSERT_TRUE(mask.Show(target_, FALSE, FALSE, nullptr, *wxBLACK, 150));
  wxWindow* first = mask.GetWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSize(), target_->GetClientSize());
  EXPECT_FALSE(list_->IsShown());
  EXPECT_FALSE(button_->IsShown());
  mask.SetText(L"正在准备录制环境......");
  UiTestPump(200);
  EXPECT_EQ(ScreenAt(5, 5) & 0xFFFFFF, 0xD4D4D4u);
  UiTestScreenshot(frame_, UiTestScreenshotPath("lumbrel_mask_child"));

  // A second mask replaces the first: one mask, the same children hidden once.
  ASSERT_TRUE(mask.Show(target_, TRUE, TRUE, button_, *wxBLACK, 300));
  EXPECT_FALSE(mask.IsLayered());  // blur makes a child-mode mask
  EXPECT_EQ(mask.GetOpacity(), 255);
  size_t masks = 0;
  for (wxWindow* child : target_->GetChildren()) masks += child != list_ && child != button_ && child != hidden_;
  EXPECT_EQ(masks, 1u);
  EXPECT_FALSE(list_->IsShown());
  EXPECT_TRUE(button_->IsShown());  // the uncovered window stays free

  mask.Hide();
  EXPECT_EQ(mask.GetWindow(), nullptr);
  EXPECT_TRUE(list_->IsShown());
  EXPECT_TRUE(button_->IsShown());
  EXPECT_FALSE(hidden_->IsShown());  // hidden before the mask, hidden after it
}

TEST_F(MaskWindowTest, LayeredModeClampsItsOpacityAndTheMaskGoesWithItsTarget) {
  CMaskWindow mask;
  ASSERT_TRUE(mask.Show(target_, FALSE, TRUE, nullptr, *wxBLUE, -5));
  EXPECT_TRUE(mask.IsLayered());
  EXPECT_EQ(mask.GetOpacity(), 0);
  EXPECT_TRUE(list_->IsShown());  // a tint hides nothing
  EXPECT_EQ(mask.GetWindow()->GetScreenPosition(), target_->ClientToScreen(wxPoint(0, 0)));
  mask.Hide();

  ASSERT_TRUE(mask.Show(target_, FALSE, FALSE, nullptr, *wxBLACK, 150));
  frame_->Destroy();
  frame_ = nullptr;
  UiTestPump(100);
  EXPECT_EQ(mask.GetWindow(), nullptr);
  mask.Hide();  // nothing left to touch
}

}  // namespace
