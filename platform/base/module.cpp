#include "platform/base/module.h"

#include <atomic>
#include <cstdlib>

#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

struct Search {
  uintptr_t address = 0;
  bool found = false;
  std::string name;  // empty for the main program
};

int FindObject(dl_phdr_info* info, size_t, void* data) {
  auto* s = static_cast<Search*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    if (s->address >= start && s->address < start + ph.p_memsz) {
      s->found = true;
      s->name = info->dlpi_name ? info->dlpi_name : "";
      return 1;
    }
  }
  return 0;
}

std::string Resolve(const std::string& path) {
  char buf[PATH_MAX];
  if (path.empty()) {
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }
  return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

}  // namespace

std::string ModulePathOf(const void* address) {
  Search s;
  s.address = reinterpret_cast<uintptr_t>(address);
  dl_iterate_phdr(FindObject, &s);
  if (!s.found) return {};
  return Resolve(s.name);
}

std::string ModuleFolderOf(const void* address) {
  std::string path = ModulePathOf(address);
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {
std::atomic<bool> g_processExiting{false};
// Exit handlers run before the modules' own destructors at exit, but not when a module is
// unloaded by itself.
const bool g_exitHandlerSet = std::atexit([] { g_processExiting = true; }) == 0;
}  // namespace

bool VlProcessIsExiting() { return g_processExiting; }
