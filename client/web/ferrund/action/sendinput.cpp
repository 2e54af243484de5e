#include "client/web/ferrund/action/sendinput.h"

#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"

namespace {

INPUT UnicodeKey(WORD unit, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wScan = unit;
  input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

}  // namespace

BOOL CSendInput::PointerMoveTo(LONG x, LONG y) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 1 || height <= 1) return FALSE;
  INPUT move{};
  move.type = INPUT_MOUSE;
  // Absolute coordinates run 0..65535 across the screen; rounding keeps the exact pixel.
  move.mi.dx = static_cast<LONG>((x * 65535LL + (width - 1) / 2) / (width - 1));
  move.mi.dy = static_cast<LONG>((y * 65535LL + (height - 1) / 2) / (height - 1));
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return SendInput(1, &move, sizeof(INPUT)) == 1;
}

BOOL CSendInput::SendText(HWND, const std::wstring& text, int factor) {
  for (wchar_t ch : text) {
    INPUT keys[4];
    UINT count = 0;
    const unsigned long code = static_cast<unsigned long>(ch);
    if (code > 0xFFFF) {
      const WORD high = static_cast<WORD>(0xD800 + ((code - 0x10000) >> 10));
      const WORD low = static_cast<WORD>(0xDC00 + ((code - 0x10000) & 0x3FF));
      keys[count++] = UnicodeKey(high, false);
      keys[count++] = UnicodeKey(low, false);
      keys[count++] = UnicodeKey(high, true);
      keys[count++] = UnicodeKey(low, true);
    } else {
      keys[count++] = UnicodeKey(static_cast<WORD>(code), false);
      keys[count++] = UnicodeKey(static_cast<WORD>(code), true);
    }
    if (SendInput(count, keys, sizeof(INPUT)) != count) {
      VL_LOG_ERROR(L"the keyboard input cannot be injected.");
      return FALSE;
    }
    Sleep(static_cast<DWORD>(factor) * 200);
  }
  return TRUE;
}

BOOL CSendInput::SetFocusToWnd(HWND window) {
  HWND top = window;
  while (HWND parent = GetParent(top)) top = parent;
  if (!top) return FALSE;
  if (GetForegroundWindow() != top) SetForegroundWindow(top);
  return GetForegroundWindow() == top;
}

BOOL SimulateDoubleClick() {
  if (!VlInputAvailable()) {
    VL_LOG_ERROR(L"the double click cannot be injected: no display.");
    return FALSE;
  }
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  Sleep(250);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  return TRUE;
}

int PressVirtualKey(int key) {
  keybd_event(static_cast<BYTE>(key), 0, 0, 0);
  keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
  return 0;
}
