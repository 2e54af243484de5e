#pragma once
// Rectangles between a window's client coordinates and the screen's.
#include "platform/base/types.h"

// Both corners of *rect from `window`'s client coordinates to screen coordinates; FALSE,
// with *rect untouched, when the window is unknown.
BOOL ClientRectToScreen(HWND window, RECT* rect);
// Both corners of *rect from screen coordinates to `window`'s client coordinates.
BOOL ScreenRectToClient(HWND window, RECT* rect);
