#pragma once
// Messages between the hook manager, the hook host and the windows that receive
// hooked events.

// Control messages to the hook host's main window (lParam 0).
#define WM_HOOK_BEGIN 1925       // wParam: mode; sent
#define WM_HOOK_STOP 1928        // posted
#define WM_HOOK_SET_TARGET 1929  // wParam: the window that receives relayed events; posted
#define WM_HOOK_ADD_LISTEN 1930  // wParam: a hooked message number to relay; sent

// What the receiving window gets (always posted, lParam 0).
#define WM_USER_HOOK_MOUSEMOVE 1192    // for a registered WM_MOUSEMOVE; wParam 0
#define WM_USER_HOOK_RBUTTONUP 1211    // for WM_RBUTTONUP; wParam 0
#define WM_USER_HOOK_LBUTTONUP 1212    // for WM_LBUTTONUP; wParam: the extra information
#define WM_USER_CTRL_LBUTTONDOWN 1213  // for WM_LBUTTONDOWN (wParam: the extra information), or itself
#define WM_USER_CTRL_LBUTTONUP 1214    // itself; in spy mode: Ctrl released
// The run's hot keys (Alt+F8, Alt+F9, Alt+F10), relayed under their own numbers.
#define WM_USER_RUN_STOP 1196
#define WM_USER_RUN_SUSPEND 1197
#define WM_USER_RUN_RESUME 1198

// Hook modes.
#define HOOK_MODE_RECORD 0
#define HOOK_MODE_SPY 1
#define HOOK_MODE_RUN 2

// Extra information of injected clicks: the package's own (confirmed by the run hook)
// and the recorder's re-issued ones (never recorded again).
#define CLICK_MARKER_PACKAGE 911
#define CLICK_MARKER_RECORDER 919

// The hook host's main window, found system-wide by both.
#define BRANNICK64_CLASS L"BRANNICK64"
#define BRANNICK64_TITLE L"Brannick64"
