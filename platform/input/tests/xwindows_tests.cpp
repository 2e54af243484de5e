// X windows of another client in the window table, and calls on them carried out on
// the X windows (no window manager runs on the private display).
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <string>

#include "platform/base/systime.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/xwindows.h"
#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/vl_winsys.h"

namespace {

bool Eventually(const std::function<bool()>& condition, int timeoutMs = 5000) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (condition()) return true;
    Sleep(20);
  }
  return condition();
}

std::wstring TextOf(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowText(hwnd, buffer, 256);
  return buffer;
}

class XWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.ok());
    ASSERT_TRUE(runtime_.ok());
    x_ = XOpenDisplay(nullptr);
    ASSERT_NE(x_, nullptr);
  }
  void TearDown() override {
    VlStopTrackingXWindows();
    if (x_) XCloseDisplay(x_);
  }

  // A top-level window as a browser would make it.
  Window MakeWindow(const char* resName, const char* resClass, const std::string& title, int x, int y) {
    Window w = XCreateSimpleWindow(x_, DefaultRootWindow(x_), x, y, 300, 200, 0, 0, 0xFFFFFF);
    XClassHint hint{const_cast<char*>(resName), const_cast<char*>(resClass)};
    XSetClassHint(x_, w, &hint);
    Atom utf8 = XInternAtom(x_, "UTF8_STRING", False), name = XInternAtom(x_, "_NET_WM_NAME", False);
    XChangeProperty(x_, w, name, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                    int(title.size()));
    long pid = 4321;
    XChangeProperty(x_, w, XInternAtom(x_, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XMapWindow(x_, w);
    XSync(x_, False);
    return w;
  }

  XWindowAttributes Attributes(Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, w, &a);
    return a;
  }

  CPrivateDisplay display_;
  CPrivateRuntimeDir runtime_{"vl-xwin", 500};
  Display* x_ = nullptr;
};

}  // namespace

TEST_F(XWindowsTest, ForeignWindowsAreFoundWithTheirClassTitleRectangleAndProcess) {
  Window chrome = MakeWindow("chromium", "Chromium", "测试页 - Chromium", 40, 30);
  Window other = MakeWindow("xterm", "XTerm", "shell", 500, 400);
  ASSERT_TRUE(VlTrackXWindows());
  EXPECT_TRUE(VlTrackXWindows());  // once per process

  HWND top = nullptr;
  ASSERT_TRUE(Eventually([&] { return (top = FindWindow(L"Chrome_WidgetWin_1", L"测试页 - Chromium")) != nullptr; }));
  RECT r{};
  ASSERT_TRUE(GetWindowRect(top, &r));
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 340);
  EXPECT_EQ(r.bottom, 230);
  DWORD pid = 0;
  GetWindowThreadProcessId(top, &pid);
  EXPECT_EQ(pid, 4321u);
  EXPECT_TRUE(IsWindowVisible(top));
  // The tracker publishes one window after another: the content and the other window come later.
  HWND content = nullptr;
  EXPECT_TRUE(Eventually(
      [&] { return (content = FindWindowEx(top, nullptr, L"Chrome_RenderWidgetHostHWND", nullptr)) != nullptr; }));
  EXPECT_TRUE(Eventually([&] { return FindWindow(L"XTerm", L"shell") != nullptr; }));
  HWND under = WindowFromPoint(POINT{100, 100});
  EXPECT_TRUE(under == top || under == content);
  RECT desktop{};
  GetWindowRect(GetDesktopWindow(), &desktop);
  EXPECT_EQ(desktop.right, 1280);

  // Changes of the real windows follow.
  XStoreName(x_, chrome, "ignored");  // the UTF-8 name wins over the plain one
  std::string title = "Other page - Chromium";
  XChangeProperty(x_, chrome, XInternAtom(x_, "_NET_WM_NAME", False), XInternAtom(x_, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
  XMoveWindow(x_, chrome, 60, 70);
  XSync(x_, False);
  EXPECT_TRUE(Eventually([&] { return TextOf(top) == L"Other page - Chromium"; }));
  EXPECT_TRUE(Eventually([&] { return GetWindowRect(top, &r) && r.left == 60 && r.top == 70; }));
  XDestroyWindow(x_, other);
  XSync(x_, False);
  EXPECT_TRUE(Eventually([&] { return FindWindow(L"XTerm", L"shell") == nullptr; }));
}

TEST_F(XWindowsTest, CallsOnThePublishedWindowActOnTheXWindow) {
  Window w = MakeWindow("chromium", "Chromium", "page", 10, 10);
  Window other = MakeWindow("xterm", "XTerm", "shell", 500, 400);
  ASSERT_TRUE(VlTrackXWindows());
  HWND top = nullptr;
  ASSERT_TRUE(Eventually([&] { return (top = FindWindow(L"Chrome_WidgetWin_1", L"page")) != nullptr; }));

  ASSERT_TRUE(MoveWindow(top, 100, 120, 400, 300, TRUE));
  EXPECT_TRUE(Eventually([&] {
    XWindowAttributes a = Attributes(w);
    return a.x == 100 && a.y == 120 && a.width == 400 && a.height == 300;
  }));

  ShowWindow(top, SW_HIDE);
  EXPECT_TRUE(Eventually([&] { return Attributes(w).map_state == IsUnmapped; }));
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(Eventually([&] { return Attributes(w).map_state == IsViewable; }));

  ShowWindow(top, SW_MAXIMIZE);  // no window manager: the window covers the screen
  EXPECT_TRUE(Eventually([&] {
    XWindowAttributes a = Attributes(w);
    return a.x == 0 && a.y == 0 && a.width == 1280 && a.height == 1024;
  }));

  HWND shell = FindWindow(L"XTerm", L"shell");
  ASSERT_NE(shell, nullptr);
  SetForegroundWindow(shell);
  EXPECT_TRUE(Eventually([&] {
    Window focus;
    int revert;
    XGetInputFocus(x_, &focus, &revert);
    return focus == other;
  }));

  SetWindowText(top, L"renamed");
  EXPECT_TRUE(Eventually([&] {
    char* name = nullptr;
    bool same = XFetchName(x_, w, &name) && name && std::string(name) == "renamed";
    if (name) XFree(name);
    return same;
  }));
}
