#include <gtest/gtest.h>

#include "client/common/winutil/winutil.h"
#include "platform/user/winuser.h"

namespace {

TEST(WinUtil, RectanglesBetweenClientAndScreen) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = L"VlWinUtilTest";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND window =
      CreateWindowEx(0, L"VlWinUtilTest", L"w", WS_POPUP, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);

  RECT r{10, 20, 30, 40};
  ASSERT_TRUE(ClientRectToScreen(window, &r));
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  EXPECT_EQ(r.left, origin.x + 10);
  EXPECT_EQ(r.top, origin.y + 20);
  EXPECT_EQ(r.right, origin.x + 30);
  EXPECT_EQ(r.bottom, origin.y + 40);
  ASSERT_TRUE(ScreenRectToClient(window, &r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom, 40);

  DestroyWindow(window);
  RECT kept{1, 2, 3, 4};
  EXPECT_FALSE(ClientRectToScreen(window, &kept));
  EXPECT_EQ(kept.right, 3);
  EXPECT_FALSE(ScreenRectToClient(window, nullptr));
}

}  // namespace
