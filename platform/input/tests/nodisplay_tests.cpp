#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/hresult.h"
#include "platform/imaging/bitmap.h"
#include "platform/input/capture.h"
#include "platform/input/hooks.h"
#include "platform/input/hotkey.h"
#include "platform/input/input.h"
#include "platform/input/xwindows.h"

namespace {
LRESULT Ignore(int, WPARAM, LPARAM) { return 0; }
}  // namespace

TEST(InputWithoutDisplay, EveryCallFailsCleanly) {
  unsetenv("DISPLAY");
  EXPECT_FALSE(VlInputAvailable());
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SetLastError(0);
  EXPECT_EQ(SendInput(1, &in, sizeof in), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 911);
  keybd_event(VK_RETURN, 0, 0, 0);
  POINT p{7, 7};
  EXPECT_FALSE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 7);
  EXPECT_FALSE(SetCursorPos(1, 1));
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
  EXPECT_EQ(VkKeyScanW(L'a'), -1);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(SetWindowsHookEx(WH_MOUSE_LL, Ignore, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
  CPixelBitmap shot;
  EXPECT_FALSE(CaptureScreen(&shot));
  EXPECT_TRUE(shot.IsEmpty());
  EXPECT_FALSE(VlTrackXWindows());
  EXPECT_FALSE(RegisterHotKey(reinterpret_cast<HWND>(1), 1196, MOD_ALT, VK_F8));
  EXPECT_FALSE(UnregisterHotKey(reinterpret_cast<HWND>(1), 1196));
  VlRestoreSpareKeys();
}

TEST(InputWithoutDisplay, BadArgumentsAreRefusedBeforeTheDisplay) {
  INPUT in{};
  SetLastError(0);
  EXPECT_EQ(SendInput(1, &in, sizeof in - 1), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // WH_KEYBOARD and WH_MOUSE are the low-level observers, for every thread only.
  EXPECT_EQ(SetWindowsHookEx(5 /* WH_CBT */, Ignore, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, Ignore, nullptr, 42), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetWindowsHookEx(WH_GETMESSAGE, Ignore, nullptr, 1), nullptr);  // not a thread of ours
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetWindowsHookEx(WH_MOUSE_LL, Ignore, nullptr, 42), nullptr);
  EXPECT_FALSE(UnhookWindowsHookEx(nullptr));
  EXPECT_NE(LoadKeyboardLayoutW(L"00000409", KLF_ACTIVATE), nullptr);
  EXPECT_EQ(LoadKeyboardLayoutW(L"US", KLF_ACTIVATE), nullptr);
  EXPECT_EQ(MapVirtualKeyW(VK_OEM_2, MAPVK_VK_TO_CHAR), UINT('/'));
  EXPECT_EQ(MapVirtualKeyW('Q', MAPVK_VK_TO_CHAR), UINT('Q'));
}
