// The kind of windows of the window table, through a broker of the test's own.
#include <gtest/gtest.h>

#include "client/common/objecttype/objecttype.h"
#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/winuser.h"

namespace {

LRESULT Plain(HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(h, msg, w, l); }

HWND Make(const wchar_t* class_name, DWORD style) {
  WNDCLASS wc{};
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = class_name;
  RegisterClass(&wc);  // once per class; later calls fail harmlessly
  return CreateWindowEx(0, class_name, L"w", style, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST(ObjectTypeOfWindow, ReadsClassAndStyleOfTheWindow) {
  CPrivateRuntimeDir runtime("vl-objecttype", 3000);  // the private broker ends soon after the test
  ASSERT_TRUE(runtime.ok());
  struct Case {
    const wchar_t* class_name;
    DWORD style;
    int32_t kind;
  } cases[] = {
      {L"Button", 0x2, OBJECT_TYPE_WINCHECKBOX},        {L"Button", 0x7, OBJECT_TYPE_OSPREL},
      {L"SysTreeView32", 0, OBJECT_TYPE_WINTREEVIEW},   {L"VlSomething", WS_POPUP | WS_CAPTION, OBJECT_TYPE_DIALOG},
      {L"VlSomething", WS_CAPTION, OBJECT_TYPE_WINDOW},
  };
  for (const Case& c : cases) {
    HWND window = Make(c.class_name, c.style);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetObjectTypeByWin32Class(window), c.kind) << c.class_name;
    DestroyWindow(window);
    EXPECT_EQ(GetObjectTypeByWin32Class(window), OBJECT_TYPE_OSPREL);  // no longer a window
  }
}

}  // namespace
