#pragma once
// The state an input sequence leaves behind: modifiers and buttons held, where the pointer
// went last and when the last click ended. Shared by the input manager and its simulators.
#include "platform/base/types.h"

struct InputState {
  bool isShiftPressed = false;
  bool isControlPressed = false;
  bool isAltPressed = false;
  bool isMetaPressed = false;
  bool isLeftButtonPressed = false;
  bool isRightButtonPressed = false;
  LONG lastX = 0;
  LONG lastY = 0;
  ULONGLONG lastClickTime = 0;  // GetTickCount64 when a left click ended at the last move position
};
