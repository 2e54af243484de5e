// The sizes a window offers as its icons, read from the X server as a window manager would.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

// The edge sizes a top-level X window with that title offers in _NET_WM_ICON, in order.
std::vector<int> NetWmIconSizes(const std::string& title) {
  std::vector<int> sizes;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return sizes;
  const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
  std::function<void(Window, int)> walk = [&](Window window, int depth) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
      const bool match = title == name;
      XFree(name);
      if (match && sizes.empty()) {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, icon, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success &&
            data) {
          const auto* values = reinterpret_cast<const unsigned long*>(data);
          for (unsigned long at = 0; at + 2 <= count; at += 2 + values[at] * values[at + 1])
            sizes.push_back(static_cast<int>(values[at]));
          XFree(data);
        }
        return;
      }
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (depth < 3 && XQueryTree(display, window, &root, &parent, &children, &n)) {
      for (unsigned int i = 0; i < n; ++i) walk(children[i], depth + 1);
      if (children) XFree(children);
    }
  };
  walk(DefaultRootWindow(display), 0);
  XCloseDisplay(display);
  return sizes;
}
