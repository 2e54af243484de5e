#pragma once
// Pixels lent by the X server through shared memory (internal to this layer).
#include <X11/Xlib.h>

#include <functional>

#include "platform/base/types.h"

namespace vl_input {

// Has the server copy the area at (x, y), width × height, of `window` (whose visual and depth
// are given) into a shared memory segment kept with the connection, and hands the image to
// `use` while it is valid. FALSE when the server cannot lend pixels to this connection so (no
// extension, a server on another machine or of another user, not one of OpenConnection's
// connections) or the area cannot be read.
BOOL ReadSharedPixels(Display* display, Window window, Visual* visual, int depth, int x, int y, int width, int height,
                      const std::function<void(XImage*)>& use);

}  // namespace vl_input
