// The picture control with mark and swipe: overlays drawn in picture pixels and stretched with
// the picture, scales, and the saved PNGs.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include "client/common/imagestatic/pictureex.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

bool IsRed(ARGB c) { return ArgbR(c) > 200 && ArgbG(c) < 60 && ArgbB(c) < 60; }

class PictureEx : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // its pixels are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    m_frame = new wxFrame(nullptr, wxID_ANY, "pictureex", wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(400, 300);
    m_frame->Show();
    m_source = UiTestScreenshotPath("pictureex-source");
    ASSERT_TRUE(SaveImageFile(CPixelBitmap(800, 600, MakeArgb(255, 255, 255, 255)), m_source, "image/png"));
  }
  void TearDown() override { m_frame->Destroy(); }

  wxFrame* m_frame = nullptr;
  std::string m_source;
};

TEST_F(PictureEx, MarkArrowAndLabelAreDrawnInPicturePixelsAndShownAtHalfSize) {
  CPictureEx picture;
  EXPECT_FLOAT_EQ(1.0f, picture.GetScaleX());
  picture.SetDrawMode(1);
  wxWindow* control = picture.Create(0, 0, 0, 0, 400, 300, m_frame);
  ASSERT_NE(nullptr, control);
  EXPECT_FALSE(picture.Attach(m_frame));  // attached already
  ASSERT_TRUE(picture.Load(m_source));
  EXPECT_FLOAT_EQ(2.0f, picture.GetScaleX());  // the picture is twice the window
  EXPECT_FLOAT_EQ(2.0f, picture.GetScaleY());
  picture.SetMarkRect(100, 100, 200, 100);
  picture.SetSwipe(50, 200, 150, 200);  // window pixels: (100, 400) to (300, 400) in the picture
  picture.SetSize(400, 300);

  CPixelBitmap composed = picture.ComposeImage();
  ASSERT_EQ(800, composed.Width());
  EXPECT_TRUE(IsRed(composed.GetPixel(200, 100)));  // the mark's top edge
  EXPECT_FALSE(IsRed(composed.GetPixel(200, 150)));
  EXPECT_TRUE(IsRed(composed.GetPixel(200, 400)));  // the swipe line
  int label = 0;
  for (int y = 400; y < 440; ++y)
    for (int x = 320; x < 560; ++x) label += IsRed(composed.GetPixel(x, y)) ? 1 : 0;
  EXPECT_GT(label, 50);  // "滑屏(300,400)" beside the tip

  UiTestPump(200);
  std::string shot = UiTestScreenshotPath("pictureex-half");
  ASSERT_TRUE(UiTestScreenshot(control, shot));
  CPixelBitmap shown;
  ASSERT_TRUE(LoadImageFile(shot, &shown));
  EXPECT_TRUE(IsRed(shown.GetPixel(100, 50)));   // mark at half size
  EXPECT_TRUE(IsRed(shown.GetPixel(100, 200)));  // swipe at half size
  EXPECT_FALSE(IsRed(shown.GetPixel(100, 80)));
}

TEST_F(PictureEx, SavedRegionsTakeTheShownSizeAndMarksTheirRectangle) {
  CPictureEx picture;
  auto* control = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
  ASSERT_TRUE(picture.Attach(control));
  ASSERT_TRUE(picture.Load(m_source));
  std::string region = UiTestScreenshotPath("pictureex-region");
  ASSERT_TRUE(picture.SaveRegion(region, RECT{0, 0, 800, 200}));
  CPixelBitmap saved;
  ASSERT_TRUE(LoadImageFile(region, &saved));
  EXPECT_EQ(400, saved.Width());
  EXPECT_EQ(100, saved.Height());
  std::string marked = UiTestScreenshotPath("pictureex-marked");
  ASSERT_TRUE(picture.SaveMarkedImage(marked, RECT{10, 10, 110, 60}));
  ASSERT_TRUE(LoadImageFile(marked, &saved));
  EXPECT_EQ(800, saved.Width());
  EXPECT_TRUE(IsRed(saved.GetPixel(60, 10)));
  EXPECT_FALSE(IsRed(saved.GetPixel(60, 35)));

  // Equal swipe points draw nothing; a failed load leaves no picture.
  picture.SetSwipe(5, 5, 5, 5);
  EXPECT_FALSE(IsRed(picture.ComposeImage().GetPixel(10, 400)));
  EXPECT_FALSE(picture.Load("/no/such.png"));
  EXPECT_EQ(0, picture.GetImageWidth());
  EXPECT_FALSE(picture.SaveRegion(region, RECT{0, 0, 10, 10}));
  std::vector<BYTE> png;
  ASSERT_TRUE(EncodePng(CPixelBitmap(200, 30), &png));
  ASSERT_TRUE(picture.LoadFromMemory(std::move(png)));
  EXPECT_FLOAT_EQ(0.5f, picture.GetScaleX());
  EXPECT_FLOAT_EQ(0.1f, picture.GetScaleY());
  EXPECT_EQ(control, picture.Detach());
}

TEST(PictureExScales, AWindowWithoutAreaKeepsTheScales) {
  ASSERT_TRUE(UiEnsureApp());
  CPictureEx picture;
  std::vector<BYTE> png;
  ASSERT_TRUE(EncodePng(CPixelBitmap(20, 10), &png));
  ASSERT_TRUE(picture.LoadFromMemory(std::move(png)));
  EXPECT_FLOAT_EQ(1.0f, picture.GetScaleX());
  EXPECT_FALSE(picture.SaveMarkedImage("/tmp/never.png", RECT{0, 0, 1, 1}));  // not attached
}

}  // namespace
