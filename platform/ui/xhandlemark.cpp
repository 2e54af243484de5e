#include "platform/ui/xhandlemark.h"

#include <dlfcn.h>

#include <wx/window.h>

#include "platform/ui/windowmap.h"
#include "platform/user/winuser.h"

namespace {

// GTK, GDK and Xlib are already loaded by wx; they are reached by name so that no
// development files of theirs are needed.
struct XCalls {
  void* (*widgetWindow)(void*) = nullptr;
  unsigned long (*xid)(void*) = nullptr;
  void* (*windowDisplay)(void*) = nullptr;
  void* (*xdisplay)(void*) = nullptr;
  unsigned long (*internAtom)(void*, const char*, int) = nullptr;
  int (*changeProperty)(void*, unsigned long, unsigned long, unsigned long, int, int, const unsigned char*,
                        int) = nullptr;
  int (*flush)(void*) = nullptr;
  void (*realize)(void*) = nullptr;
  int (*queryTree)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*) = nullptr;
  int (*getProperty)(void*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                     unsigned long*, unsigned long*, unsigned char**) = nullptr;
  int (*free)(void*) = nullptr;
  int (*setTransientFor)(void*, unsigned long, unsigned long) = nullptr;
  unsigned long (*defaultRoot)(void*) = nullptr;
  int (*widgetVisible)(void*) = nullptr;
  bool ok = false;
};

template <class F>
void Find(void* lib, const char* name, F* out) {
  if (lib) *out = reinterpret_cast<F>(dlsym(lib, name));
}

const XCalls& Calls() {
  static const XCalls calls = [] {
    XCalls c;
    void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* gdk = dlopen("libgdk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    Find(gtk, "gtk_widget_get_window", &c.widgetWindow);
    Find(gdk, "gdk_x11_window_get_xid", &c.xid);
    Find(gdk, "gdk_window_get_display", &c.windowDisplay);
    Find(gdk, "gdk_x11_display_get_xdisplay", &c.xdisplay);
    Find(x11, "XInternAtom", &c.internAtom);
    Find(x11, "XChangeProperty", &c.changeProperty);
    Find(x11, "XFlush", &c.flush);
    Find(gtk, "gtk_widget_realize", &c.realize);
    Find(x11, "XQueryTree", &c.queryTree);
    Find(x11, "XGetWindowProperty", &c.getProperty);
    Find(x11, "XFree", &c.free);
    Find(x11, "XSetTransientForHint", &c.setTransientFor);
    Find(x11, "XDefaultRootWindow", &c.defaultRoot);
    Find(gtk, "gtk_widget_get_visible", &c.widgetVisible);
    c.ok = c.widgetWindow && c.xid && c.windowDisplay && c.xdisplay && c.internAtom && c.changeProperty && c.flush &&
           c.realize && c.queryTree && c.getProperty && c.free && c.setTransientFor && c.defaultRoot;
    return c;
  }();
  return calls;
}

constexpr unsigned long kXaCardinal = 6;
constexpr int kPropModeReplace = 0;
constexpr int kSuccess = 0;

// The X window and display of a top-level wx window; with `realise`, realised first if need be.
bool XWindowOf(const XCalls& x, wxWindow* top, bool realise, void** display, unsigned long* xid) {
  if (!x.ok || !top || !top->GetHandle()) return false;
  void* gdkWindow = x.widgetWindow(top->GetHandle());
  if (!gdkWindow && realise) {
    x.realize(top->GetHandle());
    gdkWindow = x.widgetWindow(top->GetHandle());
  }
  if (!gdkWindow) return false;
  *display = x.xdisplay(x.windowDisplay(gdkWindow));
  *xid = x.xid(gdkWindow);
  return *display && *xid;
}

// The handle a window's mark holds, or 0.
unsigned long MarkOf(const XCalls& x, void* display, unsigned long window, unsigned long mark) {
  unsigned long type = 0, count = 0, after = 0;
  int format = 0;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  if (x.getProperty(display, window, mark, 0, 1, 0, kXaCardinal, &type, &format, &count, &after, &data) == kSuccess &&
      data && format == 32 && count == 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data) x.free(data);
  return value;
}

// The window under `parent`, itself included, that carries the mark `handle`; a window
// manager's frames are looked into, two levels deep. 0 when none does.
unsigned long FindMarked(const XCalls& x, void* display, unsigned long parent, unsigned long mark, unsigned long handle,
                         int depth) {
  if (MarkOf(x, display, parent, mark) == handle) return parent;
  if (depth == 0) return 0;
  unsigned long root = 0, up = 0, *children = nullptr;
  unsigned int count = 0;
  if (!x.queryTree(display, parent, &root, &up, &children, &count)) return 0;
  unsigned long found = 0;
  for (unsigned int i = count; i-- > 0 && !found;)  // the topmost first
    found = FindMarked(x, display, children[i], mark, handle, depth - 1);
  if (children) x.free(children);
  return found;
}

}  // namespace

BOOL UiToolkitHidesWindow(wxWindow* window) {
  const XCalls& x = Calls();
  if (!x.widgetVisible || !window || !window->GetHandle()) return FALSE;
  return x.widgetVisible(window->GetHandle()) ? FALSE : TRUE;
}

void UiMarkXWindow(wxWindow* top, HWND handle) {
  const XCalls& x = Calls();
  void* display = nullptr;
  unsigned long xid = 0;
  if (!XWindowOf(x, top, false, &display, &xid)) return;
  unsigned long value = static_cast<unsigned long>(static_cast<uint32_t>(HandleToLong(handle)));
  x.changeProperty(display, xid, x.internAtom(display, "_VL_WINDOW_HANDLE", 0), kXaCardinal, 32, kPropModeReplace,
                   reinterpret_cast<const unsigned char*>(&value), 1);
  x.flush(display);
}

BOOL UiSetForeignOwner(wxWindow* top, HWND owner) {
  const XCalls& x = Calls();
  void* display = nullptr;
  unsigned long xid = 0;
  if (!owner || !XWindowOf(x, top, true, &display, &xid)) return FALSE;
  HWND root = GetAncestor(owner, GA_ROOT);
  if (!root) root = owner;
  const unsigned long handle = static_cast<unsigned long>(static_cast<uint32_t>(HandleToLong(root)));
  const unsigned long ownerXid =
      FindMarked(x, display, x.defaultRoot(display), x.internAtom(display, "_VL_WINDOW_HANDLE", 0), handle, 3);
  if (!ownerXid || ownerXid == xid) return FALSE;
  x.setTransientFor(display, xid, ownerXid);
  x.flush(display);
  if (HWND own = UiHandleOfWindow(top)) SetWindowLongPtr(own, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(root));
  return TRUE;
}
