#pragma once
// CSendInput: real pointer moves and typing through the display's input (XTest), the way
// a user's hand would produce them.
#include <string>

#include "platform/base/types.h"

class CSendInput {
 public:
  // Moves the pointer to a screen point (device pixels) with real motion events: from where
  // it is, in kGlideSteps moves kGlidePauseMs apart, then onto the point itself.
  static BOOL PointerMoveTo(LONG x, LONG y);
  static constexpr int kGlideSteps = 10;
  static constexpr DWORD kGlidePauseMs = 10;
  // Types `text` into the focused window, character by character, pausing `factor` ×
  // 200 ms after each; FALSE when an event could not be injected.
  static BOOL SendText(HWND window, const std::wstring& text, int factor);
  // Brings the window's top-level ancestor to the foreground; TRUE when it is there.
  static BOOL SetFocusToWnd(HWND window);
};

// A left double click at the pointer (250 ms between the clicks); FALSE without a display.
BOOL SimulateDoubleClick();
// Presses and releases one virtual key.
int PressVirtualKey(int key);
