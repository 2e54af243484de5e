// The mask over a window's client area, on the test display: what it hides and shows again,
// how it looks, and that it goes with its target.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "client/web/lumbrel/record/maskwindow.h"
#include "platform/imaging/bitmap.h"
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
    m_frame = new wxFrame(nullptr, wxID_ANY, "mask target", wxPoint(100, 100), wxSize(320, 240));
    m_target = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    m_list = new wxPanel(m_target, wxID_ANY, wxPoint(0, 0), wxSize(300, 150));
    m_list->SetBackgroundColour(*wxGREEN);
    m_button = new wxButton(m_target, wxID_ANY, "free", wxPoint(10, 160), wxSize(80, 30));
    m_hidden = new wxPanel(m_target, wxID_ANY, wxPoint(200, 160), wxSize(20, 20));
    m_hidden->Hide();
    m_frame->Show();
    UiTestPump(300);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    UiTestPump(50);
  }

  // The colour the screen shows at a point of the target's client area.
  ARGB ScreenAt(int x, int y) {
    const wxPoint at = m_target->ClientToScreen(wxPoint(x, y));
    CPixelBitmap shot;
    if (!CaptureScreenRect(RECT{at.x, at.y, at.x + 1, at.y + 1}, &shot)) return 0;
    return shot.GetPixel(0, 0);
  }

  wxFrame* m_frame = nullptr;
  wxPanel* m_target = nullptr;
  wxPanel* m_list = nullptr;
  wxButton* m_button = nullptr;
  wxPanel* m_hidden = nullptr;
};

TEST_F(MaskWindowTest, ChildModeCoversWithItsFaceAndGivesTheChildrenBack) {
  CMaskWindow mask;
  EXPECT_FALSE(mask.Show(nullptr, FALSE, FALSE, nullptr, *wxBLACK, 150));
  ASSERT_TRUE(mask.Show(m_target, FALSE, FALSE, nullptr, *wxBLACK, 150));
  wxWindow* first = mask.GetWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSize(), m_target->GetClientSize());
  EXPECT_FALSE(m_list->IsShown());
  EXPECT_FALSE(m_button->IsShown());
  mask.SetText(L"正在准备录制环境......");
  UiTestPump(200);
  EXPECT_EQ(ScreenAt(5, 5) & 0xFFFFFF, 0xD4D4D4u);
  UiTestScreenshot(m_frame, UiTestScreenshotPath("lumbrel_mask_child"));

  // A second mask replaces the first: one mask, the same children hidden once.
  ASSERT_TRUE(mask.Show(m_target, TRUE, TRUE, m_button, *wxBLACK, 300));
  EXPECT_FALSE(mask.IsLayered());  // blur makes a child-mode mask
  EXPECT_EQ(mask.GetOpacity(), 255);
  size_t masks = 0;
  for (wxWindow* child : m_target->GetChildren()) masks += child != m_list && child != m_button && child != m_hidden;
  EXPECT_EQ(masks, 1u);
  EXPECT_FALSE(m_list->IsShown());
  EXPECT_TRUE(m_button->IsShown());  // the uncovered window stays free

  mask.Hide();
  EXPECT_EQ(mask.GetWindow(), nullptr);
  EXPECT_TRUE(m_list->IsShown());
  EXPECT_TRUE(m_button->IsShown());
  EXPECT_FALSE(m_hidden->IsShown());  // hidden before the mask, hidden after it
}

// A text wider than the mask wraps inside it: no text pixels at its sides, several lines.
TEST_F(MaskWindowTest, ALongTextWrapsInsideTheMask) {
  CMaskWindow mask;
  ASSERT_TRUE(mask.Show(m_target, FALSE, FALSE, nullptr, *wxBLACK, 150));
  mask.SetText(
      L"録画を開始できません：テストブラウザが設定されていないか、記録コンポーネントがありません。停止して戻ってくださ"
      L"い。");
  UiTestPump(200);
  const wxPoint origin = m_target->ClientToScreen(wxPoint(0, 0));
  const wxSize size = m_target->GetClientSize();
  CPixelBitmap shot;
  ASSERT_TRUE(CaptureScreenRect(RECT{origin.x, origin.y, origin.x + size.x, origin.y + size.y}, &shot));
  UiTestScreenshot(m_frame, UiTestScreenshotPath("lumbrel_mask_long_text"));
  // Text pixels: bluer than the grey face.
  const auto isText = [&](int x, int y) {
    const ARGB p = shot.GetPixel(x, y);
    return (p & 0xFF) > ((p >> 16) & 0xFF) + 40;
  };
  int atSides = 0, rowsWithText = 0;
  for (int y = 0; y < size.y; ++y) {
    bool row = false;
    for (int x = 0; x < size.x; ++x) {
      if (!isText(x, y)) continue;
      row = true;
      atSides += x < 4 || x >= size.x - 4 ? 1 : 0;
    }
    rowsWithText += row ? 1 : 0;
  }
  EXPECT_EQ(atSides, 0);
  EXPECT_GT(rowsWithText, 2 * 16);  // more than two lines of a 16-px font
}

TEST_F(MaskWindowTest, LayeredModeClampsItsOpacityAndTheMaskGoesWithItsTarget) {
  CMaskWindow mask;
  ASSERT_TRUE(mask.Show(m_target, FALSE, TRUE, nullptr, *wxBLUE, -5));
  EXPECT_TRUE(mask.IsLayered());
  EXPECT_EQ(mask.GetOpacity(), 0);
  EXPECT_TRUE(m_list->IsShown());  // a tint hides nothing
  EXPECT_EQ(mask.GetWindow()->GetScreenPosition(), m_target->ClientToScreen(wxPoint(0, 0)));
  mask.Hide();

  ASSERT_TRUE(mask.Show(m_target, FALSE, FALSE, nullptr, *wxBLACK, 150));
  m_frame->Destroy();
  m_frame = nullptr;
  UiTestPump(100);
  EXPECT_EQ(mask.GetWindow(), nullptr);
  mask.Hide();  // nothing left to touch
}

}  // namespace
