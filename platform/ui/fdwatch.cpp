#include "platform/ui/fdwatch.h"

#include <dlfcn.h>

namespace {

// The toolkit's loop is GLib's default context. GLib is already loaded by wx; it is
// reached by name so no GLib development files are needed.
typedef int (*FdSourceFunc)(int fd, int condition, void* data);
typedef unsigned (*UnixFdAdd)(int fd, int condition, FdSourceFunc function, void* data);
typedef void* (*FindSource)(void* context, unsigned id);
typedef void (*SetCanRecurse)(void* source, int canRecurse);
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
  static auto find = glib ? reinterpret_cast<FindSource>(dlsym(glib, "g_main_context_find_source_by_id")) : nullptr;
  static auto recurse = glib ? reinterpret_cast<SetCanRecurse>(dlsym(glib, "g_source_set_can_recurse")) : nullptr;
  if (!add || !find || !recurse) return false;
  auto* watch = new Watch{ready, context};  // lives as long as the source
  unsigned id = add(fd, kGlibIoIn, &OnReadable, watch);
  void* source = id ? find(nullptr, id) : nullptr;
  if (!source) {
    delete watch;
    return false;
  }
  // A modal loop opened while `ready` runs must still be served: GLib skips a running
  // source unless it may recurse.
  recurse(source, 1);
  return true;
}
