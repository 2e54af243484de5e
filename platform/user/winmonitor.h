#pragma once
// Monitors and display modes: the one screen of the display (the desktop window's
// rectangle), at scale 1.0 (X reports physical pixels).
#include "platform/user/winuser.h"

typedef void* HMONITOR;

#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define CCHDEVICENAME 32
#define ENUM_CURRENT_SETTINGS ((DWORD)-1)

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};

struct MONITORINFOEXW : MONITORINFO {
  WCHAR szDevice[CCHDEVICENAME];
};

// The display-mode fields our code reads.
struct DEVMODEW {
  WCHAR dmDeviceName[CCHDEVICENAME];
  WORD dmSize;
  DWORD dmFields;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFrequency;
};

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// Fills a MONITORINFO, or a MONITORINFOEXW when cbSize says so (with the device name).
BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
// The current mode of the named device (null: the display's).
BOOL EnumDisplaySettingsW(LPCWSTR device, DWORD mode, DEVMODEW* out);
