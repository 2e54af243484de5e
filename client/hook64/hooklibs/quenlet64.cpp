// Quenlet64: the spy hook library. The element picker follows the pointer, picks on
// the left button's release, cancels on the right button's, and holds Ctrl to
// suspend picking: those events go to the host, which relays the registered ones.
#include "client/hook/hookmessages.h"
#include "client/hook64/hooklibs/relaypost.h"
#include "platform/input/hooks.h"
#include "platform/input/vkcodes.h"

namespace {
bool g_ctrl_down = false;
}

extern "C" VL_EXPORT LRESULT SpyMouseProc(int code, WPARAM message, LPARAM lParam) {
  const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: PostToRelay(UINT(message), event->dwExtraInfo); break;
    case WM_MOUSEMOVE:
    case WM_RBUTTONUP: PostToRelay(UINT(message), 0); break;
  }
  return CallNextHookEx(nullptr, code, message, lParam);
}

extern "C" VL_EXPORT LRESULT SpyKeyBoardProc(int code, WPARAM message, LPARAM lParam) {
  const auto* event = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
  const bool ctrl = event->vkCode == VK_CONTROL || event->vkCode == VK_LCONTROL || event->vkCode == VK_RCONTROL;
  if (ctrl) {
    const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    if (down && !g_ctrl_down) PostToRelay(WM_USER_CTRL_LBUTTONDOWN, 0);  // a held key repeats: once
    if (!down && g_ctrl_down) PostToRelay(WM_USER_CTRL_LBUTTONUP, 0);
    g_ctrl_down = down;
  }
  return CallNextHookEx(nullptr, code, message, lParam);
}
