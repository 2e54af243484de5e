// Mosset64: the run hook library. Each left-button press goes to the host with its
// extra information (911 confirms a click of the package), and Alt+F8, Alt+F9 and
// Alt+F10 stop, suspend and resume the run (1196, 1197, 1198) from any window.
#include "client/hook64/hooklibs/relaypost.h"
#include "platform/input/hooks.h"
#include "platform/input/vkcodes.h"

extern "C" VL_EXPORT LRESULT SpyMouseProc(int code, WPARAM message, LPARAM lParam) {
  const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  if (message == WM_LBUTTONDOWN) PostToRelay(WM_LBUTTONDOWN, event->dwExtraInfo);
  return CallNextHookEx(nullptr, code, message, lParam);
}

extern "C" VL_EXPORT LRESULT SpyKeyBoardProc(int code, WPARAM message, LPARAM lParam) {
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  if (message == WM_SYSKEYDOWN && (event->flags & LLKHF_ALTDOWN)) {
    switch (event->vkCode) {
      case VK_F8: PostToRelay(1196, 0); break;
      case VK_F9: PostToRelay(1197, 0); break;
      case VK_F10: PostToRelay(1198, 0); break;
    }
  }
  return CallNextHookEx(nullptr, code, message, lParam);
}
