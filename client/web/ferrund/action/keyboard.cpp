#include "client/web/ferrund/action/keyboard.h"

#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/input/vkcodes.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"

BOOL TurnOffCapsLock() {
  const DWORD start = GetTickCount();
  while (GetKeyState(VK_CAPITAL) & 1) {
    if (GetTickCount() - start > 2000) {
      const std::wstring warning = AfxLoadString(1011);
      VL_LOG_ERROR(warning);
      // Someone at the screen is told, and the step waits for them; nobody waits on an
      // unattended run.
      if (!IsUnattended() && UiHasDisplay() && UiEnsureApp()) AfxMessageBox(warning, MB_OK | MB_ICONWARNING);
      return FALSE;
    }
    keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(VK_CAPITAL, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
    Sleep(500);
  }
  return TRUE;
}
