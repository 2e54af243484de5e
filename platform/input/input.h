#pragma once
// Mouse and keyboard input in the system's vocabulary, on the X display (XTest).
// Every call fails cleanly without a display: FALSE, 0 or an empty result, with
// GetLastError() == ERROR_NOT_SUPPORTED; nothing blocks.
//
// Extra information: an event injected with a non-zero dwExtraInfo reaches the
// low-level hooks of every process (hooks.h) with that value, which is how the
// package recognises its own clicks (911) and the recorder its re-issued ones (919).
#include "platform/base/types.h"
#include "platform/input/vkcodes.h"

#define INPUT_MOUSE 0
#define INPUT_KEYBOARD 1
#define INPUT_HARDWARE 2

#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_XDOWN 0x0080
#define MOUSEEVENTF_XUP 0x0100
#define MOUSEEVENTF_WHEEL 0x0800
#define MOUSEEVENTF_HWHEEL 0x1000
#define MOUSEEVENTF_MOVE_NOCOALESCE 0x2000
#define MOUSEEVENTF_VIRTUALDESK 0x4000
#define MOUSEEVENTF_ABSOLUTE 0x8000

#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define WHEEL_DELTA 120

#define KEYEVENTF_EXTENDEDKEY 0x0001
#define KEYEVENTF_KEYUP 0x0002
#define KEYEVENTF_UNICODE 0x0004
#define KEYEVENTF_SCANCODE 0x0008

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_XVIRTUALSCREEN 76
#define SM_YVIRTUALSCREEN 77
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

#define KLF_ACTIVATE 0x00000001

struct MOUSEINPUT {
  LONG dx;
  LONG dy;
  DWORD mouseData;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};

struct KEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};

struct HARDWAREINPUT {
  DWORD uMsg;
  WORD wParamL;
  WORD wParamH;
};

struct INPUT {
  DWORD type;
  union {
    MOUSEINPUT mi;
    KEYBDINPUT ki;
    HARDWAREINPUT hi;
  };
};
typedef INPUT* LPINPUT;

struct HKL__;
typedef HKL__* HKL;

// Injects the records in order and returns how many were injected; it returns after
// the display has taken them. Absolute mouse coordinates are 0..65535 across the
// screen; relative ones are pixels. A key goes by virtual key, by scan code
// (KEYEVENTF_SCANCODE) or as a character (KEYEVENTF_UNICODE, wScan = UTF-16 unit);
// a character that no key types is typed through a spare keycode mapped to it.
// Hardware records are accepted and do nothing. cbSize must be sizeof(INPUT).
UINT SendInput(UINT cInputs, LPINPUT pInputs, int cbSize);
void mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, ULONG_PTR dwExtraInfo);
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo);

// Moves the pointer without an input event (hooks see no move).
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(LPPOINT point);

// Bit 0x8000: the key is down; bit 1 (toggle): Caps, Num and Scroll Lock are on
// (for other keys, the toggle is always 0).
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
// Low byte: the virtual key that types `ch`; high byte: 1 Shift, 2 Ctrl. -1 when no key
// types it.
SHORT VkKeyScanW(WCHAR ch);
UINT MapVirtualKeyW(UINT code, UINT mapType);
// The display keeps its own layout; typing never depends on it, so this only hands
// out an identity for the requested layout ("00000409" and the like); NULL for text
// that is no layout id.
HKL LoadKeyboardLayoutW(LPCWSTR layoutId, UINT flags);

// The display has one layout for every thread: GetKeyboardLayout answers US English
// ("00000409"), and the Ex forms ignore their layout argument.
HKL GetKeyboardLayout(DWORD threadId);
SHORT VkKeyScanExW(WCHAR ch, HKL layout);
UINT MapVirtualKeyExW(UINT code, UINT mapType, HKL layout);

// Thin: X keeps one input state for every client, so attaching threads changes nothing
// (TRUE for any two non-zero thread ids), and a thread's keyboard state is kept for
// that thread only (the display's keys and GetKeyState are not affected).
BOOL AttachThreadInput(DWORD attachFrom, DWORD attachTo, BOOL attach);
BOOL SetKeyboardState(const BYTE* keyState);  // 256 bytes
// The longest pause between the clicks of a double click, in milliseconds.
UINT GetDoubleClickTime();

// The absolute coordinates (0..65535 across the screen) of a screen point, rounded so that
// they land on that very pixel; FALSE without a display.
BOOL VlScreenToAbsolute(LONG x, LONG y, LONG* dx, LONG* dy);

// Screen size and the like; 0 without a display.
int GetSystemMetrics(int index);

// TRUE when the display can be reached.
BOOL VlInputAvailable();
// Gives spare keycodes lent to characters their empty mapping back (also done when
// the process ends).
void VlRestoreSpareKeys();
