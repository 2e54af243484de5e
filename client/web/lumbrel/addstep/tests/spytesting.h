#pragma once
// What the spy's headed tests share: the pointer moved by XTest on the 1280x1024 test
// screen, and waiting while the toolkit's loop runs.
#include <chrono>
#include <functional>

#include "platform/input/input.h"
#include "platform/ui/tests/uitest.h"

inline void MoveTo(int x, int y) {
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, DWORD(x * 65535 / 1279), DWORD(y * 65535 / 1023), 0, 0);
}

inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    UiTestPump(50);
  }
  return true;
}
