// The runner's window stand-in in a process of its own: prints "HWND <n>", then one line
// "MSG <message> <wParam> <lParam>" for each WM_SET_RUNNING_STATUS or WM_SCRIPT_RUNNING posted to it, until
// stdin closes. With "--ide" it also shows the IDE's main window, which the hook host
// watches while it runs.
#include <stdio.h>

#include <string>

#include "client/common/stepaction/runningstatus.h"
#include "client/web/ferrund/tests/testwindow.h"

namespace {

LRESULT ReceiverProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SET_RUNNING_STATUS || msg == WM_SCRIPT_RUNNING) {
    printf("MSG %u %ld %ld\n", msg, static_cast<long>(wParam), static_cast<long>(lParam));
    fflush(stdout);
    return 0;
  }
  if (msg == WM_CLOSE) {
    // The test closes stdin once the posting process has ended: what it posted may still
    // wait in our endpoint behind this local WM_CLOSE, so take it in before quitting.
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  HWND h = CreateTestWindow(L"VlRunReceiver", L"receiver", ReceiverProc);
  if (!h) return 2;
  if (argc > 1 && std::string(argv[1]) == "--ide") CreateTestWindow(L"XTPMainFrame", L"Vantrel", ReceiverProc);
  // The test ends the receiver by closing its stdin.
  return RunTestWindow(h, [h] {
    WaitForStdinToClose();
    PostMessage(h, WM_CLOSE, 0, 0);
  });
}
