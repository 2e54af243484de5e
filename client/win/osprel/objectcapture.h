#pragma once
// The two pictures of a described control, in the cache folder beside the server: the
// control alone, and the dialog (or top-level window) holding it with the control
// framed in red.
#include <string>

#include "platform/base/types.h"

struct ObjectImages {
  std::wstring object;  // file names without folder; empty when that capture failed
  std::wstring background;
};

ObjectImages CaptureObjectImages(HWND hwnd);
