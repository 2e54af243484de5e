#pragma once
// Headed, the Chromium X window that stands for a stand-in's "IEFrame": the top-level
// window that carries _VL_WINDOW_HANDLE with the frame's handle, or 0. Include after
// GoogleTest's headers: Xlib's macros use some of the same names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>

#include "platform/user/winuser.h"

inline Window ChromiumWindowOfFrame(Display* d, HWND frame) {
  Atom handle = XInternAtom(d, "_VL_WINDOW_HANDLE", False);
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr, found = 0;
  unsigned count = 0;
  XQueryTree(d, root, &root, &parent, &children, &count);
  for (unsigned i = 0; i < count && !found; ++i) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, children[i], handle, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data && items == 1 && uint32_t(*reinterpret_cast<unsigned long*>(data)) == uint32_t(HandleToLong(frame))) {
      found = children[i];
    }
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}
