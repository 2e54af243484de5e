#pragma once
// The hook procedures the package exports (by these names) and the marker message that
// GetMessageProc counts: WM_USER with these parameters, taken off a queue, adds 50.
#include "platform/base/types.h"

constexpr WPARAM kHookMarkerWParam = 1234;
constexpr LPARAM kHookMarkerLParam = 5678;
constexpr LONG kHookMarkerEvents = 50;

extern "C" {
VL_EXPORT LRESULT KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);
VL_EXPORT LRESULT MouseHookProc(int code, WPARAM wParam, LPARAM lParam);
VL_EXPORT LRESULT GetMessageProc(int code, WPARAM wParam, LPARAM lParam);
}
