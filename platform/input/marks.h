#pragma once
// Extra information of injected events (internal). Before injecting an event that
// carries extra information, the injector announces it to every observer of the
// display with a client message on the root window; the server delivers the message
// before the event it announces, so an observer that sees an injected event of that
// kind takes the oldest matching announcement.
#include <X11/Xlib.h>

#include <chrono>
#include <deque>

#include "platform/base/types.h"

namespace vl_input {

enum class InputKind : long { Motion = 1, ButtonDown = 2, ButtonUp = 3, KeyDown = 4, KeyUp = 5 };

// The event mask on the root window under which announcements travel; few clients
// select it, so they bother nobody else.
constexpr long kAnnouncementMask = ColormapChangeMask;

void AnnounceExtraInfo(Display* display, InputKind kind, int detail, ULONG_PTR extra);

class CExtraInfoMatcher {
 public:
  using Clock = std::chrono::steady_clock::time_point (*)();
  explicit CExtraInfoMatcher(Clock clock = &std::chrono::steady_clock::now) : clock_(clock) {}

  // Takes in a client message; FALSE when it is no announcement.
  BOOL Note(Display* display, const XClientMessageEvent& message);
  // Keeps one announcement for the event it announces (for 2 s at most).
  void Add(InputKind kind, int detail, ULONG_PTR extra);
  // The extra information of an injected event: the oldest live announcement of the same
  // kind and detail (button or keycode), which is used up; 0 when none was announced.
  ULONG_PTR Take(InputKind kind, int detail);

 private:
  struct Mark {
    InputKind kind;
    int detail;
    ULONG_PTR extra;
    std::chrono::steady_clock::time_point seen;
  };
  Clock clock_;
  std::deque<Mark> marks_;
  Atom atom_ = None;
};

}  // namespace vl_input
