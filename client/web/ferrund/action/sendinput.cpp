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

bool IsHighSurrogate(unsigned long unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned long unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

BOOL CSendInput::PointerMoveTo(LONG x, LONG y) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 1 || height <= 1) return FALSE;
  POINT start{x, y};
  if (!GetCursorPos(&start)) start = POINT{x, y};
  // The pointer glides as a hand moves it: ten moves 10 ms apart from where it is, the
  // first at that very point, then the target; a page sees it pass what lies between.
  for (int step = 0; step <= kGlideSteps; ++step) {
    const LONG px = step == kGlideSteps ? x : start.x + static_cast<LONG>((x - start.x) * step / kGlideSteps);
    const LONG py = step == kGlideSteps ? y : start.y + static_cast<LONG>((y - start.y) * step / kGlideSteps);
    INPUT move{};
    move.type = INPUT_MOUSE;
    // Absolute coordinates run 0..65535 across the screen; rounding keeps the exact pixel.
    move.mi.dx = static_cast<LONG>((px * 65535LL + (width - 1) / 2) / (width - 1));
    move.mi.dy = static_cast<LONG>((py * 65535LL + (height - 1) / 2) / (height - 1));
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    if (SendInput(1, &move, sizeof(INPUT)) != 1) return FALSE;
    if (step < kGlideSteps) Sleep(kGlidePauseMs);
  }
  return TRUE;
}

BOOL CSendInput::SendText(HWND, const std::wstring& text, int factor) {
  for (size_t i = 0; i < text.size(); ++i) {
    INPUT keys[4];
    UINT count = 0;
    unsigned long code = static_cast<unsigned long>(text[i]);
    // A text that came as UTF-16 units: a pair is one character, typed as one.
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(static_cast<unsigned long>(text[i + 1])))
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<unsigned long>(text[++i]) - 0xDC00);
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
