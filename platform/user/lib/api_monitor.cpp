// The display's one monitor, as large as the desktop window.
#include <cstring>
#include <cwchar>

#include "platform/user/winmonitor.h"

namespace {

const WCHAR kDisplayDevice[] = L"\\\\.\\DISPLAY1";
// The one monitor's handle: any non-null value names it.
HMONITOR const kDisplay = reinterpret_cast<HMONITOR>(1);

}  // namespace

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  if (!IsWindow(hwnd) && hwnd != GetDesktopWindow() && flags == MONITOR_DEFAULTTONULL) return nullptr;
  return kDisplay;
}

BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
  if (monitor != kDisplay || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT screen;
  if (!GetWindowRect(GetDesktopWindow(), &screen)) return FALSE;
  info->rcMonitor = screen;
  info->rcWork = screen;
  info->dwFlags = MONITORINFOF_PRIMARY;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    std::wcsncpy(static_cast<MONITORINFOEXW*>(info)->szDevice, kDisplayDevice, CCHDEVICENAME);
  }
  return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR device, DWORD mode, DEVMODEW* out) {
  if (!out || mode != ENUM_CURRENT_SETTINGS || (device && std::wcscmp(device, kDisplayDevice) != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECT screen;
  if (!GetWindowRect(GetDesktopWindow(), &screen)) return FALSE;
  std::memset(out, 0, sizeof *out);
  std::wcsncpy(out->dmDeviceName, kDisplayDevice, CCHDEVICENAME);
  out->dmSize = sizeof *out;
  out->dmBitsPerPel = 24;
  out->dmPelsWidth = DWORD(screen.right - screen.left);
  out->dmPelsHeight = DWORD(screen.bottom - screen.top);
  out->dmDisplayFrequency = 60;
  return TRUE;
}
