#pragma once
// Headed, Chromium's top-level X windows carry _VL_WINDOW_HANDLE with the handle of the
// "IEFrame" that stands for them, so the X window tracker leaves them to us.
#include <sys/types.h>

#include "platform/base/types.h"

class CXMarker {
 public:
  CXMarker();  // without a display it marks nothing
  ~CXMarker();
  CXMarker(const CXMarker&) = delete;
  CXMarker& operator=(const CXMarker&) = delete;
  // Marks the windows of process `pid` that lie at `rect` (any of them when `rect` is
  // empty) with `frame`; the number marked.
  int Mark(pid_t pid, const RECT& rect, HWND frame);

 private:
  struct State;
  State* state_;
};
