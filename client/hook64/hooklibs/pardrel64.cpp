// Pardrel64: the record hook library. The recorder wants each left-button press (with
// its extra information) and the pointer's moves; presses that the recorder re-issued
// itself (extra information 919) are not reported again.
#include "client/hook/hookmessages.h"
#include "client/hook64/hooklibs/relaypost.h"
#include "platform/input/hooks.h"

extern "C" VL_EXPORT LRESULT SpyMouseProc(int code, WPARAM message, LPARAM lParam) {
  const auto* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
  if (message == WM_LBUTTONDOWN && event->dwExtraInfo != CLICK_MARKER_RECORDER)
    PostToRelay(WM_LBUTTONDOWN, event->dwExtraInfo);
  else if (message == WM_MOUSEMOVE)
    PostToRelay(WM_MOUSEMOVE, 0);
  return CallNextHookEx(nullptr, code, message, lParam);
}
