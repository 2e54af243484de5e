// The frame's size class and the text another program hands over.
#include <gtest/gtest.h>

#include <string>

#include "client/ide/vantrel/frame/copiedtext.h"
#include "client/ide/vantrel/frame/sizeclass.h"

namespace {

TEST(SizeClass, ToolbarAndPicturesByScreenSize) {
  struct {
    int width, height;
    unsigned toolbar, normal, hot;
  } cases[] = {
      {1920, 1080, 115, 327, 4002}, {1280, 1080, 115, 327, 4002}, {1920, 600, 115, 327, 4002},
      {1366, 768, 116, 404, 403},   {1280, 1024, 116, 404, 403},  {1024, 600, 116, 404, 403},
      {800, 600, 117, 407, 406},    {1023, 767, 117, 407, 406},
  };
  for (const auto& c : cases) {
    SSizeClass size = SelectSizeClass(c.width, c.height);
    EXPECT_EQ(c.toolbar, size.toolbarId) << c.width << "x" << c.height;
    EXPECT_EQ(c.normal, size.normalBitmap) << c.width << "x" << c.height;
    EXPECT_EQ(c.hot, size.hotBitmap) << c.width << "x" << c.height;
  }
}

TEST(CopiedText, CutAt1023BytesOnACharacterBoundaryAndAtTheFirstZero) {
  std::string ascii(2000, 'a');
  EXPECT_EQ(1023u, CopiedText(ascii.data(), ascii.size()).size());

  // 1,022 ASCII bytes then a three-byte character that does not fit whole.
  std::string spanning = std::string(1022, 'b') + "环" + "tail";
  std::wstring text = CopiedText(spanning.data(), spanning.size());
  EXPECT_EQ(1022u, text.size());
  EXPECT_EQ(std::wstring::npos, text.find(L'\uFFFD'));

  std::string withZero("ab\0cd", 5);
  EXPECT_EQ(L"ab", CopiedText(withZero.data(), withZero.size()));
  EXPECT_EQ(L"", CopiedText(nullptr, 10));
  EXPECT_EQ(L"", CopiedText("x", 0));

  std::string invalid = "ok\xff\xfe";
  EXPECT_EQ(L"ok\uFFFD\uFFFD", CopiedText(invalid.data(), invalid.size()));
}

}  // namespace
