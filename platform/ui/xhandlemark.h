#pragma once
// Marks a top-level wx window's X window with its handle (_VL_WINDOW_HANDLE), so that
// the X window tracker, which publishes other programs' windows, leaves it out.
#include "platform/base/types.h"

class wxWindow;

void UiMarkXWindow(wxWindow* topLevel, HWND handle);
