#pragma once
// Connections to the X display for this layer (internal). Each connection is used by
// one thread at a time; X errors on our connections never end the process, and a lost
// server makes calls fail instead of exiting.
#include <X11/Xlib.h>

#include <functional>
#include <mutex>

#include "platform/base/types.h"

namespace vl_input {

// Opens a connection of our own with the error traps in place; null when there is no
// display (DISPLAY unset or the server unreachable).
Display* OpenConnection();
void CloseConnection(Display* display);
// TRUE once the server of this connection was lost; every later call on it fails.
BOOL ConnectionLost(Display* display);
// Runs `release` when CloseConnection closes `display` (before the close; `lost` tells that
// the server is gone, so nothing may be sent), for what is kept with a connection. FALSE, and
// nothing kept, when `display` is not one of OpenConnection's.
BOOL OnConnectionClose(Display* display, std::function<void(bool lost)> release);

// Runs `requests` and waits for the server; FALSE when any of them raised an X error.
template <typename F>
BOOL Checked(Display* display, F&& requests);
void BeginErrorTrap(Display* display);
BOOL EndErrorTrap(Display* display);  // syncs; TRUE when no error came

// The process's shared connection for injection and queries, held under a lock.
class CSharedDisplay {
 public:
  CSharedDisplay();
  ~CSharedDisplay();
  // Null (with the last error set) when no display can be had.
  Display* get() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

 private:
  std::unique_lock<std::mutex> lock_;
  Display* display_ = nullptr;
};

template <typename F>
BOOL Checked(Display* display, F&& requests) {
  BeginErrorTrap(display);
  requests();
  return EndErrorTrap(display);
}

}  // namespace vl_input
