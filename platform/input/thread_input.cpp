// Per-thread input calls that the display answers the same way for every thread.
#include <cstring>

#include "platform/base/hresult.h"
#include "platform/input/input.h"

namespace {
thread_local BYTE t_keyState[256];
}  // namespace

HKL GetKeyboardLayout(DWORD) { return LoadKeyboardLayoutW(L"00000409", 0); }

SHORT VkKeyScanExW(WCHAR ch, HKL) { return VkKeyScanW(ch); }

UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL) { return MapVirtualKeyW(code, mapType); }

BOOL AttachThreadInput(DWORD attachFrom, DWORD attachTo, BOOL) {
  if (attachFrom == 0 || attachTo == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

BOOL SetKeyboardState(const BYTE* keyState) {
  if (!keyState) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memcpy(t_keyState, keyState, sizeof t_keyState);
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL VlScreenToAbsolute(LONG x, LONG y, LONG* dx, LONG* dy) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 1 || height <= 1 || !dx || !dy) return FALSE;
  *dx = static_cast<LONG>((x * 65535LL + (width - 1) / 2) / (width - 1));
  *dy = static_cast<LONG>((y * 65535LL + (height - 1) / 2) / (height - 1));
  return TRUE;
}
