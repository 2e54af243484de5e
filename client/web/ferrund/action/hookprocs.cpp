// The package's exported hook procedures: each counts input events in the hook section for
// a sender waiting on it. Linked into the package library itself, so that their names can
// be looked up in it.
#include "client/web/ferrund/action/hookprocs.h"

#include "client/web/ferrund/action/hooksection.h"
#include "platform/input/hooks.h"
#include "platform/user/winuser.h"

extern "C" VL_EXPORT LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  hook_section::AddEvents(1);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" VL_EXPORT LRESULT MouseHookProc(int code, WPARAM wParam, LPARAM lParam) {
  hook_section::AddEvents(1);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" VL_EXPORT LRESULT GetMessageProc(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* msg = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && msg && msg->message == WM_USER && msg->wParam == kHookMarkerWParam &&
      msg->lParam == kHookMarkerLParam) {
    hook_section::AddEvents(kHookMarkerEvents);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
