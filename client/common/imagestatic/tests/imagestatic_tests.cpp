// The picture control: where a picture lands, and what the control really paints.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include "client/common/imagestatic/imagestatic.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

TEST(ImageStaticPlacement, CentresSmallPicturesAndShrinksLargeOnes) {
  struct Case {
    int w, h, W, H;
    RECT expected;
  } cases[] = {
      {100, 50, 200, 200, {50, 75, 150, 125}},  // fits: 1:1, centred
      {400, 100, 200, 200, {0, 75, 200, 125}},  // twice too wide: 200 x 50
      {200, 100, 200, 200, {0, 50, 200, 150}},  // as wide as the control: scaled by 1
      {100, 400, 200, 200, {75, 0, 125, 200}},  // too high
      {300, 300, 200, 100, {50, 0, 150, 100}},  // too large both ways: the larger factor wins
      {10, 10, 0, 0, {0, 0, 0, 0}},             // no client area: nothing
  };
  for (const auto& c : cases) {
    RECT r = ImageStatic::PlacePicture(c.w, c.h, c.W, c.H);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
        << c.w << "x" << c.h << " in " << c.W << "x" << c.H;
  }
}

class PictureControl : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // its pixels are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    m_frame = new wxFrame(nullptr, wxID_ANY, "picture", wxPoint(20, 20), wxDefaultSize, wxBORDER_NONE);
    m_frame->SetClientSize(240, 240);
    m_frame->Show();
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
  }
  // The colour the control shows at (x, y) of its client area.
  std::string Shown(wxWindow* control, int x, int y) {
    std::string path = UiTestScreenshotPath("imagestatic");
    if (!UiTestScreenshot(control, path)) return "no screenshot";
    wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y))
        .GetAsString(wxC2S_HTML_SYNTAX)
        .ToStdString();
  }
  wxFrame* m_frame = nullptr;
};

TEST_F(PictureControl, PaintsAWidePictureScaledOnBlack) {
  ImageStatic picture;
  picture.SetShowMode(1);
  wxWindow* control = picture.Create(0, 0, 20, 20, 200, 200, m_frame);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(picture.Create(0, 0, 0, 0, 10, 10, m_frame), nullptr);  // attached already
  EXPECT_FALSE(picture.SubclassWindow(m_frame));

  std::string file = UiTestScreenshotPath("imagestatic-source");
  ASSERT_TRUE(SaveImageFile(CPixelBitmap(400, 100, MakeArgb(255, 220, 20, 20)), file, "image/png"));
  ASSERT_TRUE(picture.LoadImage(file));
  EXPECT_EQ(picture.GetBitmapWidth(), 400);
  UiTestPump(100);
  EXPECT_EQ(Shown(control, 100, 30), "#000000");   // above the picture
  EXPECT_EQ(Shown(control, 100, 100), "#DC1414");  // the picture, 200 x 50 at (0, 75)
  EXPECT_EQ(Shown(control, 100, 170), "#000000");  // below it
}

TEST_F(PictureControl, UnreadablePicturesLeaveTheControlsOwnPainting) {
  ImageStatic picture;
  auto* control = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
  ASSERT_TRUE(picture.SubclassWindow(control));
  EXPECT_FALSE(picture.LoadImage("/no/such/picture.jpg"));
  EXPECT_EQ(picture.GetBitmapWidth(), 0);
  EXPECT_FALSE(picture.LoadFromMemory(std::vector<BYTE>{'n', 'o', 't'}));
  std::vector<BYTE> png;
  ASSERT_TRUE(EncodePng(CPixelBitmap(50, 25, MakeArgb(255, 0, 0, 255)), &png));
  ASSERT_TRUE(picture.LoadFromMemory(std::move(png)));
  EXPECT_FLOAT_EQ(picture.GetRatioX(), 0.5f);
  EXPECT_FLOAT_EQ(picture.GetRatioY(), 0.25f);
  EXPECT_EQ(picture.Detach(), control);
  EXPECT_EQ(picture.Detach(), nullptr);
}

TEST_F(PictureControl, ControlDestroyedFirstDetachesIt) {
  ImageStatic picture;
  auto* control = new wxWindow(m_frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
  ASSERT_TRUE(picture.SubclassWindow(control));
  delete control;
  EXPECT_EQ(picture.GetWindow(), nullptr);
  EXPECT_EQ(picture.Detach(), nullptr);
}
