#include "platform/ui/fdwatch.h"

#include <dlfcn.h>

namespace {

// The toolkit's loop is GLib's default context. GLib is already loaded by wx; it is
// reached by name so no GLib development files are needed.
typedef int (*FdSourceFunc)(int fd, int condition, void* data);
typedef unsigned (*UnixFdAdd)(int fd, int condition, FdSourceFunc function, void* data);
constexpr int kGlibIoIn = 1;  // G_IO_IN

struct Watch {
  UiFdReadyProc ready;
  void* context;
};

int OnReadable(int, int, void* data) {
  auto* watch = static_cast<Watch*>(data);
  watch->ready(watch->context);
  return 1;  // keep the source
}

}  // namespace

bool UiWatchReadableFd(int fd, UiFdReadyProc ready, void* context) {
  if (fd < 0 || !ready) return false;
  static void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  static auto add = glib ? reinterpret_cast<UnixFdAdd>(dlsym(glib, "g_unix_fd_add")) : nullptr;
  if (!add) return false;
  auto* watch = new Watch{ready, context};  // lives as long as the source
  if (add(fd, kGlibIoIn, &OnReadable, watch) != 0) return true;
  delete watch;
  return false;
}
