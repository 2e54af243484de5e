#include "platform/ui/xhandlemark.h"

#include <dlfcn.h>

#include <wx/window.h>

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
    c.ok = c.widgetWindow && c.xid && c.windowDisplay && c.xdisplay && c.internAtom && c.changeProperty && c.flush;
    return c;
  }();
  return calls;
}

constexpr unsigned long kXaCardinal = 6;
constexpr int kPropModeReplace = 0;

}  // namespace

void UiMarkXWindow(wxWindow* top, HWND handle) {
  const XCalls& x = Calls();
  if (!x.ok || !top || !top->GetHandle()) return;
  void* gdkWindow = x.widgetWindow(top->GetHandle());
  if (!gdkWindow) return;
  void* display = x.xdisplay(x.windowDisplay(gdkWindow));
  if (!display) return;
  unsigned long value = static_cast<unsigned long>(static_cast<uint32_t>(HandleToLong(handle)));
  x.changeProperty(display, x.xid(gdkWindow), x.internAtom(display, "_VL_WINDOW_HANDLE", 0), kXaCardinal, 32,
                   kPropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
  x.flush(display);
}
