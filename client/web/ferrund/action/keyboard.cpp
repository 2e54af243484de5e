#include "client/web/ferrund/action/keyboard.h"

#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/input/vkcodes.h"
#include "platform/ui/module.h"

BOOL TurnOffCapsLock() {
  const DWORD start = GetTickCount();
  while (GetKeyState(VK_CAPITAL) & 1) {
    if (GetTickCount() - start > 2000) {
      VL_LOG_ERROR(AfxLoadString(1011));
      return FALSE;
    }
    keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    Sleep(500);
  }
  return TRUE;
}
