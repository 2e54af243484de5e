// Brannick64: the hook host. A hidden main window ("BRANNICK64" / "Brannick64") takes
// the hook manager's control messages; the process ends on a stop, on WM_DESTROY, or
// once a second finds the IDE's main window gone or the process that started it ended
// (a run script that was killed never sends its stop).
#include <unistd.h>

#include <cstdlib>

#include "client/hook/hookmessages.h"
#include "client/hook64/brannick64/hookhost.h"
#include "client/hook64/brannick64/hostlog.h"
#include "platform/base/module.h"
#include "platform/user/winuser.h"

namespace {

constexpr UINT_PTR kWatchTimer = 1;
constexpr UINT kWatchPeriodMs = 1000;
constexpr WPARAM kCommandAbout = 104, kCommandExit = 105;

CHookHost* g_host = nullptr;
pid_t g_starter = 0;  // the process that started the host

LRESULT MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: SetTimer(hwnd, kWatchTimer, kWatchPeriodMs, nullptr); return 0;
    case WM_TIMER:
      if (!FindWindow(L"XTPMainFrame", L"Vantrel")) {
        HOST_LOG("IDE is not exist.");
        PostMessage(hwnd, WM_DESTROY, 0, 0);
      } else if (getppid() != g_starter) {
        HOST_LOG("the process that started the host has ended.");
        PostMessage(hwnd, WM_DESTROY, 0, 0);
      }
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCommandExit) DestroyWindow(hwnd);
      if (LOWORD(wParam) == kCommandAbout) HOST_LOG("Brannick64 1.0");
      return 0;
    case WM_HOOK_BEGIN: return g_host->Begin(int(wParam));
    case WM_HOOK_SET_TARGET: g_host->SetTarget(wParam); return 0;
    case WM_HOOK_ADD_LISTEN: g_host->AddListen(UINT(wParam)); return 0;
    case WM_HOOK_STOP:
      g_host->Stop();
      HOST_LOG("Close Spy Thread Window.");
      if (!UnregisterClass(SPY_HOOK_CLASS, nullptr)) HOST_LOG("UnregisterClass Failed.");
      PostMessage(hwnd, WM_DESTROY, 0, 0);
      return 0;
    case WM_DESTROY:
      HOST_LOG("Quit Brannick64.");
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// `Brannick64 [<starter pid>]`: the hook manager names the process it serves.
int main(int argc, char** argv) {
  g_starter = argc > 1 ? pid_t(std::atoi(argv[1])) : getppid();
  CHookHost host(ThisModuleFolder());
  g_host = &host;
  WNDCLASS wc{};
  wc.lpfnWndProc = MainWindowProc;
  wc.lpszClassName = BRANNICK64_CLASS;
  if (!RegisterClass(&wc)) return 0;
  HWND main = CreateWindow(BRANNICK64_CLASS, BRANNICK64_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0,
                           nullptr, nullptr, nullptr, nullptr);
  if (!main) return 0;
  ShowWindow(main, SW_HIDE);
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // Hooks still running (a WM_DESTROY from outside) end before the process does.
  // A thread that would not end must not meet the process's teardown.
  if (!host.Stop()) std::_Exit(int(msg.wParam));
  return int(msg.wParam);
}
