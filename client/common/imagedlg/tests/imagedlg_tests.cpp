// The picture preview: its window fits the picture's shape and the picture is stretched over
// the client area; a missing file opens an empty window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "client/common/imagedlg/imagedlg.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"

namespace {

class Preview : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;  // pixels are read off the screen
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  }
  // A picture whose left half is red and right half blue.
  static std::string Picture(int width, int height) {
    CPixelBitmap picture(width, height, MakeArgb(255, 220, 0, 0));
    for (int y = 0; y < height; ++y)
      for (int x = width / 2; x < width; ++x) picture.SetPixel(x, y, MakeArgb(255, 0, 0, 220));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("imagedlg-" + std::to_string(getpid()) + "-" + std::to_string(width) + ".png"))
                                 .string();
    EXPECT_TRUE(SaveImageFile(picture, path, "image/png"));
    return path;
  }
  // Runs the preview of `path`; its size and its screenshot.
  static wxSize Show(const std::string& path, const std::string& shot, CPixelBitmap* pixels) {
    CImageDlg preview;
    preview.SetImagePath(Utf8ToWide(path));
    wxSize size;
    UiTestWhenShown("", [&](wxTopLevelWindow* window) {
      UiTestPump(300);
      size = window->GetSize();
      const std::string file = UiTestScreenshotPath(shot);
      EXPECT_TRUE(UiTestScreenshot(window, file));
      EXPECT_TRUE(LoadImageFile(file, pixels));
      window->Close();
    });
    EXPECT_EQ(IDCANCEL, preview.DoModal());
    return size;
  }
};

TEST_F(Preview, AWidePictureIsStretchedOverTheWholeWindow) {
  CPixelBitmap shot;
  EXPECT_EQ(wxSize(800, 600), Show(Picture(400, 300), "imagedlg_wide", &shot));
  ASSERT_GE(shot.Width(), 700);
  const int y = shot.Height() / 2;
  // Scaled: red up to about the middle, blue after it, across the whole client width.
  EXPECT_EQ(MakeArgb(255, 220, 0, 0), shot.GetPixel(shot.Width() / 2 - 20, y) | 0xFF000000u);
  EXPECT_EQ(MakeArgb(255, 0, 0, 220), shot.GetPixel(shot.Width() / 2 + 20, y) | 0xFF000000u);
  EXPECT_EQ(MakeArgb(255, 0, 0, 220), shot.GetPixel(shot.Width() - 10, y) | 0xFF000000u);
}

TEST_F(Preview, ASquarePictureOpensTallAndAMissingFileEmpty) {
  CPixelBitmap shot;
  EXPECT_EQ(wxSize(421, 748), Show(Picture(64, 64), "imagedlg_square", &shot));
  std::vector<std::wstring> boxes;
  SetMessageBoxAnswerer([&](const MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  CPixelBitmap empty;
  Show("/nonexistent/picture.png", "imagedlg_missing", &empty);
  SetMessageBoxAnswerer(nullptr);
  EXPECT_TRUE(boxes.empty());
  int coloured = 0;
  for (int y = 0; y < empty.Height(); ++y)
    for (int x = 0; x < empty.Width(); ++x) {
      const ARGB c = empty.GetPixel(x, y);
      if ((ArgbR(c) > 200 && ArgbB(c) < 40) || (ArgbB(c) > 200 && ArgbR(c) < 40)) ++coloured;
    }
  EXPECT_EQ(0, coloured);
}

}  // namespace
