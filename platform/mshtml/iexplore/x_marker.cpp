#include "platform/mshtml/iexplore/x_marker.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/input/xdisplay.h"

struct CXMarker::State {
  Display* display;
  Atom pid, handle;
};

// The input layer's connection: a window that goes between our questions about it raises an
// X error that is noted, never the default handler's exit of the launcher.
CXMarker::CXMarker() : state_(nullptr) {
  Display* display = vl_input::OpenConnection();
  if (!display) return;
  state_ =
      new State{display, XInternAtom(display, "_NET_WM_PID", False), XInternAtom(display, "_VL_WINDOW_HANDLE", False)};
}

CXMarker::~CXMarker() {
  if (!state_) return;
  vl_input::CloseConnection(state_->display);
  delete state_;
}

int CXMarker::Mark(pid_t pid, const RECT& rect, HWND frame) {
  if (!state_) return 0;
  Display* d = state_->display;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
  int marked = 0;
  for (unsigned i = 0; i < count; ++i) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool ours = XGetWindowProperty(d, children[i], state_->pid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid;
    if (data) XFree(data);
    XWindowAttributes attributes;
    if (!ours || !XGetWindowAttributes(d, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (rect.right > rect.left &&
        (attributes.x != rect.left || attributes.y != rect.top || attributes.width != rect.right - rect.left)) {
      continue;
    }
    unsigned long value = static_cast<unsigned long>(static_cast<uint32_t>(HandleToLong(frame)));
    XChangeProperty(d, children[i], state_->handle, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    ++marked;
  }
  if (children) XFree(children);
  XFlush(d);
  return marked;
}
