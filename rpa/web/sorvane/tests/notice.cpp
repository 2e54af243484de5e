// A window like Chromium's notice about extensions in developer mode, in a process of its
// own: prints "HWND <n>", then "CLOSED" when WM_CLOSE reaches it. It ends once closed, and
// else when stdin closes or, with "--detached" (stdin not its own), after two minutes.
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/user/winuser.h"

namespace {

LRESULT NoticeProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE) {
    printf("CLOSED\n");
    fflush(stdout);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  WNDCLASS wc{};
  wc.lpfnWndProc = NoticeProc;
  wc.lpszClassName = L"Chrome_WidgetWin_1";
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, L"Chrome_WidgetWin_1", L"请停用以开发者模式运行的扩展程序", WS_OVERLAPPED, 0, 0, 10, 10,
                          nullptr, nullptr, nullptr, nullptr);
  if (!h) return 2;
  printf("HWND %d\n", HandleToLong(h));
  fflush(stdout);
  const DWORD thread = GetCurrentThreadId();
  const bool detached = argc > 1 && std::string(argv[1]) == "--detached";
  std::thread([thread, detached] {
    if (detached) {
      sleep(120);
    } else {
      char c;
      while (read(0, &c, 1) > 0) {
      }
    }
    PostThreadMessage(thread, WM_QUIT, 0, 0);
  }).detach();
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  return 0;
}
