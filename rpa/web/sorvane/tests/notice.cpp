// A window like Chromium's notice about extensions in developer mode, in a process of its
// own: prints "HWND <n>", then "CLOSED" when WM_CLOSE reaches it. It ends once closed, and
// else when stdin closes or, with "--detached" (stdin not its own), after two minutes.
#include <stdio.h>

#include <string>

#include "client/web/ferrund/tests/testwindow.h"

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
  HWND h = CreateTestWindow(L"Chrome_WidgetWin_1", L"请停用以开发者模式运行的扩展程序", NoticeProc);
  if (!h) return 2;
  const DWORD thread = GetCurrentThreadId();
  const bool detached = argc > 1 && std::string(argv[1]) == "--detached";
  return RunTestWindow(h, [thread, detached] {
    if (detached) {
      sleep(120);
    } else {
      WaitForStdinToClose();
    }
    PostThreadMessage(thread, WM_QUIT, 0, 0);
  });
}
