#pragma once
// CPointerGrab: takes the whole screen's pointer for a pick, so that presses and releases
// reach no application while the user points at one. The pointer shows a hand. Moves and
// releases come back as callbacks on the GUI thread (screen coordinates); the hook host's
// raw-event observers still see them too. Without a display, Start fails.
//
//   CPointerGrab grab;
//   grab.OnMove([](POINT p) { ... });
//   grab.OnRelease([](int button, POINT p) { ... });
//   if (grab.Start()) ...;   // Stop (or the destructor) gives the pointer back
#include <functional>
#include <memory>

#include "platform/base/types.h"

class CPointerGrab {
 public:
  CPointerGrab();
  ~CPointerGrab();
  CPointerGrab(const CPointerGrab&) = delete;
  CPointerGrab& operator=(const CPointerGrab&) = delete;

  void OnMove(std::function<void(POINT)> handler) { onMove_ = std::move(handler); }
  // Button 1 left, 2 middle, 3 right.
  void OnRelease(std::function<void(int, POINT)> handler) { onRelease_ = std::move(handler); }

  // Grabs the pointer (a no-op when grabbed already); FALSE when another client holds it
  // or there is no display.
  BOOL Start();
  // Gives the pointer back; events still queued are dropped.
  void Stop();
  BOOL IsGrabbed() const;
  // Lets the pointer go for a while without ending the pick (Ctrl held), and takes it back.
  void Suspend();
  BOOL Resume();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
  std::function<void(POINT)> onMove_;
  std::function<void(int, POINT)> onRelease_;
};
