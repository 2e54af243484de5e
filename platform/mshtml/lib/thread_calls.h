#pragma once
// Work handed to one thread of this process, run from that thread's message loop.
#include <functional>

#include "platform/base/types.h"

namespace vl_mshtml {

// The calling thread's window that runs what is posted to it (made on first use).
HWND ThreadCallWindow();
// Runs `call` on the thread of `window`; false when the window is gone (`call` is dropped).
bool PostThreadCall(HWND window, std::function<void()> call);

}  // namespace vl_mshtml
