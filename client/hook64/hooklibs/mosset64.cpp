// Mosset64: the run hook library. Each left-button press goes to the host with its
// extra information (911 confirms a click of the package), and Alt+F8, Alt+F9 and
// Alt+F10 stop, suspend and resume the run from any window.
#include "client/hook/hookmessages.h"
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
      case VK_F8: PostToRelay(WM_USER_RUN_STOP, 0); break;
      case VK_F9: PostToRelay(WM_USER_RUN_SUSPEND, 0); break;
      case VK_F10: PostToRelay(WM_USER_RUN_RESUME, 0); break;
    }
  }
  return CallNextHookEx(nullptr, code, message, lParam);
}
