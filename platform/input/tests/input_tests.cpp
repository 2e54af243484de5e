#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/grab.h"
#include "platform/input/hooks.h"
#include "platform/input/hotkey.h"
#include "platform/input/input.h"
#include "platform/input/testing/line_child.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/xdisplay.h"

namespace {

using namespace std::chrono_literals;

struct HookEvent {
  int type;
  WPARAM message;
  POINT pt;
  DWORD vk;
  DWORD scan;
  DWORD flags;
  ULONG_PTR extra;
};

std::mutex g_lock;
std::condition_variable g_changed;
std::vector<HookEvent> g_events;

LRESULT MouseProc(int code, WPARAM message, LPARAM lParam) {
  auto* info = reinterpret_cast<MSLLHOOKSTRUCT*>(lParam);
  std::lock_guard<std::mutex> guard(g_lock);
  g_events.push_back(HookEvent{WH_MOUSE_LL, message, info->pt, 0, 0, info->flags, info->dwExtraInfo});
  g_changed.notify_all();
  return CallNextHookEx(nullptr, code, message, lParam);
}

LRESULT KeyboardProc(int code, WPARAM message, LPARAM lParam) {
  auto* info = reinterpret_cast<KBDLLHOOKSTRUCT*>(lParam);
  std::lock_guard<std::mutex> guard(g_lock);
  g_events.push_back(
      HookEvent{WH_KEYBOARD_LL, message, {}, info->vkCode, info->scanCode, info->flags, info->dwExtraInfo});
  g_changed.notify_all();
  return CallNextHookEx(nullptr, code, message, lParam);
}

// The events seen so far once `count` of those that pass `keep` have come (or 3 s passed).
std::vector<HookEvent> WaitForEvents(size_t count, std::function<bool(const HookEvent&)> keep) {
  std::unique_lock<std::mutex> guard(g_lock);
  std::vector<HookEvent> kept;
  g_changed.wait_for(guard, 3s, [&] {
    kept.clear();
    for (const HookEvent& e : g_events)
      if (keep(e)) kept.push_back(e);
    return kept.size() >= count;
  });
  return kept;
}

void ClearEvents() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_events.clear();
}

INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0, ULONG_PTR extra = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dy = dy;
  in.mi.dwFlags = flags;
  in.mi.dwExtraInfo = extra;
  return in;
}

INPUT KeyInput(WORD vk, WORD scan, DWORD flags) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags;
  return in;
}

int RunProgram(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Types text the way the package's typing does: a character by its key (with Shift as
// the layout wants it, corrected for Caps Lock on letters) or as a character event.
void TypeText(const std::wstring& text) {
  for (char16_t unit : WideToUtf16(text)) {
    SHORT scan = unit > 255 ? SHORT(-1) : VkKeyScanW(WCHAR(unit));
    if (scan == -1) {
      INPUT pair[2] = {KeyInput(0, unit, KEYEVENTF_UNICODE), KeyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
      SendInput(2, pair, sizeof(INPUT));
    } else {
      bool shift = scan & 0x100;
      bool letter = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
      if ((GetKeyState(VK_CAPITAL) & 1) && letter) shift = !shift;
      WORD vk = WORD(scan & 0xFF);
      if (shift) keybd_event(VK_SHIFT, 0, 0, 0);
      INPUT pair[2] = {KeyInput(vk, 0, 0), KeyInput(vk, 0, KEYEVENTF_KEYUP)};
      SendInput(2, pair, sizeof(INPUT));
      if (shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    }
    std::this_thread::sleep_for(15ms);
  }
}

// Shared memory segments made by this process that still exist.
size_t SegmentsOfThisProcess() {
  std::ifstream table("/proc/sysvipc/shm");
  std::string line;
  std::getline(table, line);
  size_t count = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string key, id, perms, size;
    pid_t creator = 0;
    if (fields >> key >> id >> perms >> size >> creator && creator == getpid()) ++count;
  }
  return count;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.ok()) << "Xvfb could not be started";
    ClearEvents();
  }
  CPrivateDisplay display_;
};

}  // namespace

TEST_F(InputTest, PointerMovesToAbsoluteAndRelativePositions) {
  ASSERT_TRUE(SetCursorPos(10, 20));
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 1024);
  // Callers scale pixels by 65535 / (size - 1) and truncate; every pixel must come back.
  for (int x : {0, 1, 2, 99, 100, 639, 640, 1278, 1279}) {
    int y = x * (h - 1) / (w - 1);
    INPUT move =
        MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, LONG(65535.0 / (w - 1) * x), LONG(65535.0 / (h - 1) * y));
    ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
  }
  ASSERT_TRUE(SetCursorPos(500, 500));
  mouse_event(MOUSEEVENTF_MOVE, DWORD(-7), 12, 0, 0);
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 493);
  EXPECT_EQ(p.y, 512);
}

TEST_F(InputTest, MouseHookSeesTheExtraInformationOfEachInjection) {
  HHOOK hook = SetWindowsHookEx(WH_MOUSE_LL, MouseProc, nullptr, 0);
  ASSERT_NE(hook, nullptr);
  ASSERT_TRUE(SetCursorPos(300, 200));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 911);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 911);
  INPUT plain[4] = {MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP), MouseInput(MOUSEEVENTF_RIGHTDOWN),
                    MouseInput(MOUSEEVENTF_RIGHTUP)};
  ASSERT_EQ(SendInput(4, plain, sizeof(INPUT)), 4u);
  // Another process's injection carries its own mark.
  ASSERT_EQ(RunProgram({VL_INPUT_INJECT_HELPER, "click", "919"}), 0);
  // The position is read when the event is handled: move only once the clicks are in.
  ASSERT_EQ(WaitForEvents(8, [](const HookEvent&) { return true; }).size(), 8u);
  INPUT move = MouseInput(MOUSEEVENTF_MOVE, 5, 0, 0x1234567890ull);
  ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);

  auto events = WaitForEvents(9, [](const HookEvent&) { return true; });
  ASSERT_EQ(events.size(), 9u);
  const struct {
    WPARAM message;
    ULONG_PTR extra;
  } expected[] = {{WM_LBUTTONDOWN, 911}, {WM_LBUTTONUP, 911}, {WM_LBUTTONDOWN, 0},
                  {WM_LBUTTONUP, 0},     {WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 0},
                  {WM_LBUTTONDOWN, 919}, {WM_LBUTTONUP, 919}, {WM_MOUSEMOVE, 0x1234567890ull}};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(events[i].message, expected[i].message) << i;
    EXPECT_EQ(events[i].extra, expected[i].extra) << i;
    EXPECT_EQ(events[i].flags, DWORD(LLMHF_INJECTED)) << i;
    EXPECT_EQ(events[i].pt.x, i < 8 ? 300 : 305) << i;
    EXPECT_EQ(events[i].pt.y, 200) << i;
  }
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(InputTest, KeyboardHookSeesVirtualKeysAndTypedCharacters) {
  HHOOK hook = SetWindowsHookEx(WH_KEYBOARD_LL, KeyboardProc, nullptr, 0);
  ASSERT_NE(hook, nullptr);
  keybd_event(VK_F5, 0, 0, 77);
  keybd_event(VK_F5, 0, KEYEVENTF_KEYUP, 77);
  INPUT chinese[2] = {KeyInput(0, 0x4E2D, KEYEVENTF_UNICODE), KeyInput(0, 0x4E2D, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP)};
  ASSERT_EQ(SendInput(2, chinese, sizeof(INPUT)), 2u);
  auto events = WaitForEvents(4, [](const HookEvent&) { return true; });
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].message, WPARAM(WM_KEYDOWN));
  EXPECT_EQ(events[0].vk, DWORD(VK_F5));
  EXPECT_EQ(events[0].extra, 77u);
  EXPECT_EQ(events[0].flags, DWORD(LLKHF_INJECTED));
  EXPECT_EQ(events[1].message, WPARAM(WM_KEYUP));
  EXPECT_EQ(events[1].flags, DWORD(LLKHF_INJECTED | LLKHF_UP));
  EXPECT_EQ(events[2].vk, DWORD(VK_PACKET));
  EXPECT_EQ(events[2].scan, 0x4E2Du);
  EXPECT_EQ(events[2].extra, 0u);
  EXPECT_EQ(events[3].message, WPARAM(WM_KEYUP));

  // Modifiers come side by side, and keys under Alt as system keys.
  ClearEvents();
  keybd_event(VK_SHIFT, 0, 0, 0);
  keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_MENU, 0, 0, 0);
  keybd_event(VK_F8, 0, 0, 0);
  keybd_event(VK_F8, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
  events = WaitForEvents(6, [](const HookEvent&) { return true; });
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].vk, DWORD(VK_LSHIFT));
  EXPECT_EQ(events[0].message, WPARAM(WM_KEYDOWN));
  EXPECT_EQ(events[2].vk, DWORD(VK_LMENU));
  EXPECT_EQ(events[3].vk, DWORD(VK_F8));
  EXPECT_EQ(events[3].message, WPARAM(WM_SYSKEYDOWN));
  EXPECT_TRUE(events[3].flags & LLKHF_ALTDOWN);
  EXPECT_EQ(events[5].message, WPARAM(WM_KEYUP));
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(InputTest, AnUnhookedProcedureIsNotCalledAndHooksCanComeBack) {
  HHOOK hook = SetWindowsHookEx(WH_MOUSE_LL, MouseProc, nullptr, 0);
  ASSERT_NE(hook, nullptr);
  ASSERT_TRUE(UnhookWindowsHookEx(hook));
  EXPECT_FALSE(UnhookWindowsHookEx(hook));
  mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  std::this_thread::sleep_for(200ms);
  {
    std::lock_guard<std::mutex> guard(g_lock);
    EXPECT_TRUE(g_events.empty());
  }
  hook = SetWindowsHookEx(WH_MOUSE_LL, MouseProc, nullptr, 0);
  ASSERT_NE(hook, nullptr);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 3);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 3);
  EXPECT_EQ(WaitForEvents(2, [](const HookEvent& e) { return e.extra == 3; }).size(), 2u);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
}

TEST_F(InputTest, VirtualKeysOfCharactersFollowTheLayout) {
  const struct {
    wchar_t ch;
    SHORT scan;
  } cases[] = {{L'a', 0x41},   {L'A', 0x141},   {L'1', 0x31},   {L'!', 0x131}, {L' ', 0x20},
               {L'/', 0xBF},   {L'?', 0x1BF},   {L'*', 0x138},  {L'\r', 0x0D}, {L'\b', 0x08},
               {L'\n', 0x20D}, {L'\u4E2D', -1}, {L'\u00E9', -1}};
  for (const auto& c : cases) EXPECT_EQ(VkKeyScanW(c.ch), c.scan) << int(c.ch);
  EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_VSC), 0x1Eu);
  EXPECT_EQ(MapVirtualKeyW(0x1E, MAPVK_VSC_TO_VK), UINT('A'));
}

TEST_F(InputTest, LockAndModifierStatesAreRead) {
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  keybd_event(VK_CAPITAL, 0, 0, 0);
  keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  keybd_event(VK_CAPITAL, 0, 0, 0);
  keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
  keybd_event(VK_SHIFT, 0, 0, 0);
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  EXPECT_NE(GetKeyState(VK_LSHIFT) & 0x8000, 0);
  keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
  mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
  EXPECT_NE(GetKeyState(VK_RBUTTON) & 0x8000, 0);
  mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
}

TEST_F(InputTest, TypingReachesARealTextFieldExactly) {
  CTextField field(VL_INPUT_TEXT_FIELD);
  ASSERT_TRUE(field.ready());
  SetCursorPos(field.x() + 40, field.y() + 20);  // without a window manager the focus may follow the pointer

  const std::wstring cases[] = {
      L"Hello, World! ~`@#$%^&*()_+{}|:\"<>? [];',./-=\\",
      L"中文输入测试，好。",
      L"café naïve Ωμέγα 𝄞",
  };
  std::wstring all;
  for (const std::wstring& text : cases) {
    TypeText(text);
    all += text;
  }
  // With Caps Lock on, letters still come out as asked, by key and by character.
  keybd_event(VK_CAPITAL, 0, 0, 0);
  keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);
  ASSERT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
  TypeText(L" MiXeD cAsE éÉ");
  all += L" MiXeD cAsE éÉ";
  keybd_event(VK_CAPITAL, 0, 0, 0);
  keybd_event(VK_CAPITAL, 0, KEYEVENTF_KEYUP, 0);

  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(field.Text(), WideToUtf8(all));
}

TEST_F(InputTest, CaptureOfADrawnWindowHasItsPixels) {
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = 0x102030;
  Window w = XCreateWindow(d, DefaultRootWindow(d), 50, 60, 200, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel, &attributes);
  XSelectInput(d, w, ExposureMask);
  XMapRaised(d, w);
  XEvent e;
  do XNextEvent(d, &e);
  while (e.type != Expose);
  GC gc = XCreateGC(d, w, 0, nullptr);
  XSetForeground(d, gc, 0xFF0000);
  XFillRectangle(d, w, gc, 100, 0, 100, 100);
  XSetForeground(d, gc, 0x00FF80);
  XFillRectangle(d, w, gc, 20, 30, 10, 10);
  XSync(d, False);

  const ARGB background = 0xFF102030, red = 0xFFFF0000, green = 0xFF00FF80;
  auto check = [&](const CPixelBitmap& b, const char* what) {
    ASSERT_EQ(b.Width(), 200) << what;
    ASSERT_EQ(b.Height(), 100) << what;
    EXPECT_EQ(b.GetPixel(0, 0), background) << what;
    EXPECT_EQ(b.GetPixel(99, 99), background) << what;
    EXPECT_EQ(b.GetPixel(100, 0), red) << what;
    EXPECT_EQ(b.GetPixel(199, 99), red) << what;
    EXPECT_EQ(b.GetPixel(20, 30), green) << what;
    EXPECT_EQ(b.GetPixel(29, 39), green) << what;
    EXPECT_EQ(b.GetPixel(30, 40), background) << what;
  };
  CPixelBitmap screen, window, decoded;
  ASSERT_TRUE(CaptureScreenRect(RECT{50, 60, 250, 160}, &screen));
  check(screen, "screen");
  ASSERT_TRUE(CaptureXWindow(w, &window));
  check(window, "window");
  // The local server lends its pixels through a segment kept with the connection, which grows
  // for a larger area and goes with the connection; over the connection they are the same.
  Display* own = vl_input::OpenConnection();
  ASSERT_NE(own, nullptr);
  const int screenNo = DefaultScreen(own);
  struct Grab {
    bool whole, allowShared;
  };
  for (const Grab& g : {Grab{false, true}, Grab{true, true}, Grab{false, true}, Grab{false, false}}) {
    CPixelBitmap area;
    vl_input::GrabPath path{};
    ASSERT_TRUE(vl_input::GrabArea(own, DefaultRootWindow(own), DefaultVisual(own, screenNo),
                                   DefaultDepth(own, screenNo), g.whole ? 0 : 50, g.whole ? 0 : 60,
                                   g.whole ? 1280 : 200, g.whole ? 1024 : 100, g.allowShared, &area, &path));
    EXPECT_EQ(path, g.allowShared ? vl_input::GrabPath::Shared : vl_input::GrabPath::Connection);
    if (g.whole) {
      EXPECT_EQ(area.GetPixel(50, 60), background);
      EXPECT_EQ(area.GetPixel(150, 60), red);
      EXPECT_EQ(area.GetPixel(70, 90), green);
    } else {
      check(area, g.allowShared ? "shared" : "connection");
    }
  }
  const size_t segments = SegmentsOfThisProcess();
  vl_input::CloseConnection(own);
  EXPECT_EQ(SegmentsOfThisProcess(), segments - 1);
  std::string path = std::filesystem::temp_directory_path() / ("vl_capture_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(SaveImageFile(screen, path, "image/png"));
  ASSERT_TRUE(LoadImageFile(path, &decoded));
  std::filesystem::remove(path);
  check(decoded, "decoded");

  CPixelBitmap part;
  ASSERT_TRUE(CaptureScreenRect(RECT{1200, 1000, 1400, 1100}, &part));
  EXPECT_EQ(part.Width(), 80);
  EXPECT_EQ(part.Height(), 24);
  EXPECT_FALSE(CaptureScreenRect(RECT{2000, 2000, 2100, 2100}, &part));
  XUnmapWindow(d, w);
  XSync(d, False);
  EXPECT_FALSE(CaptureXWindow(w, &part));
  EXPECT_FALSE(CaptureXWindow(0x7fffff, &part));
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XCloseDisplay(d);
}

TEST(HotKey, AKeyAnotherClientHoldsIsRefusedAndAnIdIsHeldOnce) {
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(nullptr, other);
  const KeyCode f7 = XKeysymToKeycode(other, XK_F7);
  const Window root = DefaultRootWindow(other);
  XGrabKey(other, f7, Mod1Mask, root, False, GrabModeAsync, GrabModeAsync);
  XSync(other, False);
  HWND window = reinterpret_cast<HWND>(7);
  EXPECT_FALSE(RegisterHotKey(window, 1, MOD_ALT, VK_F7));
  XUngrabKey(other, f7, Mod1Mask, root);
  XSync(other, False);
  EXPECT_TRUE(RegisterHotKey(window, 1, MOD_ALT, VK_F7));
  EXPECT_FALSE(RegisterHotKey(window, 1, MOD_ALT, VK_F6));  // the id is taken
  EXPECT_TRUE(UnregisterHotKey(window, 1));
  EXPECT_FALSE(UnregisterHotKey(window, 1));
  XCloseDisplay(other);
}
