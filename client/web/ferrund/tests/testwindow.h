#pragma once
// The skeleton of the tests' window programs: a top-level window of a class and title in a
// process of its own, its handle printed as "HWND <n>" for the test to read, and messages
// dispatched until WM_QUIT, while a watcher thread waits for the end the test chooses.
#include <stdio.h>
#include <unistd.h>

#include <thread>

#include "platform/user/winuser.h"

inline HWND CreateTestWindow(const wchar_t* className, const wchar_t* title, WNDPROC proc) {
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  RegisterClass(&wc);
  return CreateWindowEx(0, className, title, WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Blocks until the test closes our stdin.
inline void WaitForStdinToClose() {
  char c;
  while (read(0, &c, 1) > 0) {
  }
}

// Prints the handle, runs `watch` (which waits, then ends the loop) on a thread of its own
// and dispatches messages until WM_QUIT.
template <class Watch>
int RunTestWindow(HWND window, Watch watch) {
  printf("HWND %d\n", HandleToLong(window));
  fflush(stdout);
  std::thread(watch).detach();
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
  return 0;
}
