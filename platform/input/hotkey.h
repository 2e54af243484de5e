#pragma once
// System-wide hot keys: a key with modifiers grabbed on the display's root window, so that
// pressing it anywhere posts WM_HOTKEY (wParam the hot key's id, lParam the modifiers in the
// low word and the virtual key in the high word) to the window that registered it. The
// grab holds with Caps Lock and Num Lock on as well.
#include "platform/base/types.h"
#include "platform/user/winuser.h"

#ifndef MOD_ALT
#define MOD_ALT 0x0001
#define MOD_CONTROL 0x0002
#define MOD_SHIFT 0x0004
#define MOD_WIN 0x0008
#define MOD_NOREPEAT 0x4000
#endif

// FALSE without a display, for an id the window already holds, for a key the display has
// no keycode for, or when another client has grabbed the key.
BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey);
// FALSE when the window holds no hot key with that id.
BOOL UnregisterHotKey(HWND window, int id);
