#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"

namespace {

const ARGB kRed = MakeArgb(255, 255, 0, 0);
const ARGB kWhite = MakeArgb(255, 255, 255, 255);

CPixelBitmap Gradient(int w, int h) {
  CPixelBitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, MakeArgb(BYTE(255 - x), BYTE(x * 4), BYTE(y * 4), BYTE(x + y)));
  return b;
}

int MaxChannelDifference(ARGB a, ARGB b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return d;
}

}  // namespace

TEST(Codec, PngKeepsEveryPixelAndItsAlpha) {
  CPixelBitmap source = Gradient(37, 21);
  std::vector<BYTE> bytes;
  ASSERT_TRUE(EncodeImage(source, "image/png", &bytes));
  CPixelBitmap back;
  ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &back));
  ASSERT_EQ(back.Width(), 37);
  ASSERT_EQ(back.Height(), 21);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 37; ++x) ASSERT_EQ(back.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
}

TEST(Codec, JpegIsOpaqueAndClose) {
  CPixelBitmap source(64, 32, MakeArgb(255, 200, 40, 90));
  source.FillRectangle(RECT{32, 0, 64, 32}, MakeArgb(255, 10, 220, 30));
  std::vector<BYTE> bytes;
  ASSERT_TRUE(EncodeImage(source, "image/jpeg", &bytes, 90));
  CPixelBitmap back;
  ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &back));
  ASSERT_EQ(back.Width(), 64);
  EXPECT_EQ(ArgbA(back.GetPixel(5, 5)), 255);
  EXPECT_LE(MaxChannelDifference(back.GetPixel(8, 16), source.GetPixel(8, 16)), 8);
  EXPECT_LE(MaxChannelDifference(back.GetPixel(50, 16), source.GetPixel(50, 16)), 8);
}

TEST(Codec, DamagedOrForeignBytesFailAndLeaveTheOutputAlone) {
  std::vector<BYTE> png, jpeg;
  ASSERT_TRUE(EncodePng(Gradient(16, 16), &png));
  ASSERT_TRUE(EncodeJpeg(Gradient(16, 16), 75, &jpeg));
  std::vector<std::vector<BYTE>> bad = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<BYTE>(png.begin(), png.begin() + png.size() / 2),
      std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 20),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    CPixelBitmap out(3, 3, kWhite);
    EXPECT_FALSE(DecodeImage(bad[i].data(), bad[i].size(), &out)) << i;
    EXPECT_EQ(out.Width(), 3) << i;
  }
}

TEST(Codec, EncodersAreFoundByExactMimeType) {
  EXPECT_EQ(FindImageEncoder("image/jpeg"), 0);
  EXPECT_EQ(FindImageEncoder("image/png"), 1);
  EXPECT_EQ(FindImageEncoder("image/PNG"), -1);
  EXPECT_EQ(FindImageEncoder("image/gif"), -1);
  EXPECT_EQ(FindImageEncoder(nullptr), -1);
}

TEST(Codec, SaveWritesWholeFilesOrNothing) {
  auto dir = std::filesystem::temp_directory_path() / ("vl_imaging_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "shot.jpg").string();
  ASSERT_TRUE(SaveImageFile(Gradient(20, 10), path, "image/jpeg"));
  CPixelBitmap back;
  ASSERT_TRUE(LoadImageFile(path, &back));
  EXPECT_EQ(back.Width(), 20);
  EXPECT_FALSE(SaveImageFile(Gradient(20, 10), (dir / "missing" / "x.png").string(), "image/png"));
  EXPECT_FALSE(SaveImageFile(Gradient(20, 10), (dir / "x.gif").string(), "image/gif"));
  EXPECT_FALSE(SaveImageFile(CPixelBitmap(), (dir / "empty.png").string(), "image/png"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_FALSE(LoadImageFile((dir / "none.png").string(), &back));
  std::filesystem::remove_all(dir);
}

TEST(Bitmap, CropIsClippedToThePicture) {
  CPixelBitmap source = Gradient(10, 10);
  CPixelBitmap inner = source.Cropped(RECT{2, 3, 6, 8});
  ASSERT_EQ(inner.Width(), 4);
  ASSERT_EQ(inner.Height(), 5);
  EXPECT_EQ(inner.GetPixel(0, 0), source.GetPixel(2, 3));
  EXPECT_EQ(inner.GetPixel(3, 4), source.GetPixel(5, 7));
  CPixelBitmap edge = source.Cropped(RECT{-5, 8, 3, 20});
  EXPECT_EQ(edge.Width(), 3);
  EXPECT_EQ(edge.Height(), 2);
  EXPECT_EQ(edge.GetPixel(0, 0), source.GetPixel(0, 8));
  EXPECT_TRUE(source.Cropped(RECT{20, 20, 30, 30}).IsEmpty());
  EXPECT_TRUE(source.Cropped(RECT{5, 5, 2, 2}).IsEmpty());
}

TEST(Bitmap, ScaleAveragesWhenShrinkingAndInterpolatesWhenGrowing) {
  // Two-pixel blocks of black and white halve into one grey column each.
  CPixelBitmap stripes(4, 2, kWhite);
  stripes.FillRectangle(RECT{0, 0, 1, 2}, MakeArgb(255, 0, 0, 0));
  CPixelBitmap half = stripes.Scaled(2, 1);
  ASSERT_EQ(half.Width(), 2);
  EXPECT_EQ(half.GetPixel(0, 0), MakeArgb(255, 128, 128, 128));
  EXPECT_EQ(half.GetPixel(1, 0), kWhite);

  CPixelBitmap two(2, 1, MakeArgb(255, 0, 0, 0));
  two.SetPixel(1, 0, MakeArgb(255, 200, 200, 200));
  CPixelBitmap wide = two.Scaled(8, 3);
  ASSERT_EQ(wide.Width(), 8);
  ASSERT_EQ(wide.Height(), 3);
  EXPECT_EQ(wide.GetPixel(0, 1), MakeArgb(255, 0, 0, 0));
  EXPECT_EQ(wide.GetPixel(7, 1), MakeArgb(255, 200, 200, 200));
  for (int x = 1; x < 8; ++x) EXPECT_GE(ArgbR(wide.GetPixel(x, 2)), ArgbR(wide.GetPixel(x - 1, 2)));

  CPixelBitmap same = Gradient(5, 4).Scaled(5, 4);
  EXPECT_EQ(same.GetPixel(3, 2), Gradient(5, 4).GetPixel(3, 2));
  EXPECT_TRUE(two.Scaled(0, 3).IsEmpty());
}

TEST(Bitmap, FivePixelPenIsCentredOnTheEdges) {
  CPixelBitmap b(40, 40, kWhite);
  b.DrawRectangle(kRed, 5.0f, 10, 10, 20, 20);
  for (int x : {7, 11, 27, 31}) EXPECT_EQ(b.GetPixel(x, 20), kRed) << x;
  for (int x : {6, 12, 26, 32}) EXPECT_EQ(b.GetPixel(x, 20), kWhite) << x;
  for (int y : {7, 11, 27, 31}) EXPECT_EQ(b.GetPixel(20, y), kRed) << y;
  EXPECT_EQ(b.GetPixel(7, 7), kRed);
  EXPECT_EQ(b.GetPixel(6, 6), kWhite);
  // A frame reaching past the picture is clipped, not wrapped.
  CPixelBitmap small(10, 10, kWhite);
  small.DrawRectangle(kRed, 5.0f, 0, 0, 10, 10);
  EXPECT_EQ(small.GetPixel(0, 5), kRed);
  EXPECT_EQ(small.GetPixel(5, 5), kWhite);
}

TEST(Bitmap, BlendingHonoursAlpha) {
  CPixelBitmap canvas(4, 4, kWhite);
  CPixelBitmap overlay(2, 2, MakeArgb(128, 0, 0, 0));
  overlay.SetPixel(1, 1, MakeArgb(0, 0, 255, 0));
  canvas.DrawBitmap(overlay, 3, 3);  // only its top-left pixel lands on the canvas
  EXPECT_EQ(canvas.GetPixel(3, 3), MakeArgb(255, 127, 127, 127));
  EXPECT_EQ(canvas.GetPixel(2, 2), kWhite);
  CPixelBitmap translucent(1, 1, MakeArgb(0, 10, 20, 30));
  translucent.FlattenOnto(MakeArgb(0, 0, 0, 0));
  EXPECT_EQ(translucent.GetPixel(0, 0), MakeArgb(255, 0, 0, 0));
}
