#pragma once
// Top-level X windows of other programs (a browser's among them) in the window table,
// so that FindWindow, EnumWindows, WindowFromPoint, GetWindowRect, GetWindowText and
// GetWindowThreadProcessId see them, and ShowWindow (maximise, minimise, hide),
// MoveWindow/SetWindowPos, SetForegroundWindow, SetWindowText and WM_CLOSE act on the
// real windows (through the window manager where one runs, plain X calls otherwise).
//
// Class names: a Chromium window is published as "Chrome_WidgetWin_1" with a child
// "Chrome_RenderWidgetHostHWND" over its whole area; any other window under its X
// class (WM_CLASS). Windows that carry the property _VL_WINDOW_HANDLE are already in
// the table under a handle of their own and are left out.
#include <string>

#include "platform/base/types.h"

// Starts tracking in this process (once; later calls only answer). One process per
// display publishes at a time, under a lock in the runtime folder; the others stand
// by and take over when it ends. Also tells the window layer the screen's size.
// FALSE without a display.
BOOL VlTrackXWindows();
// Stops this process's tracking (its published windows leave the table).
void VlStopTrackingXWindows();

// The class a window with this WM_CLASS is published under.
std::wstring XClassToWindowClass(const std::string& resName, const std::string& resClass);
