#pragma once
// Reading an area's pixels off the X server (internal to this layer).
#include <X11/Xlib.h>

#include "platform/base/types.h"
#include "platform/imaging/bitmap.h"

namespace vl_input {

enum class GrabPath {
  Shared,      // the server wrote the pixels into memory both sides map
  Connection,  // the pixels came over the connection
};

// The pixels of `window`'s area at (x, y) of width × height, whose visual and depth are
// given. Through shared memory when `allowShared` and the server offers it to this
// connection (a local server of this user), else over the connection; `path` (optional)
// tells which. FALSE with the last error set when the area cannot be read.
BOOL GrabArea(Display* display, Window window, Visual* visual, int depth, int x, int y, int width, int height,
              bool allowShared, CPixelBitmap* out, GrabPath* path = nullptr);

}  // namespace vl_input
