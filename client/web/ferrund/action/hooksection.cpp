#include "client/web/ferrund/action/hooksection.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/user/vl_winsys.h"

namespace {

constexpr size_t kPageSize = 4096;
// The section's file in the runtime folder: one per package, named before first use.
const char* g_sectionFile = "ferrund-hook-section";

struct Section {
  int32_t counter;
  int32_t dataSize;
};

// Opens (creating and initialising under a lock) the shared page; null when it cannot.
Section* MapShared() {
  std::string dir, reason;
  if (!VlGetRuntimeDir(&dir, &reason)) {
    VL_LOG_INFO(L"The hook section has no runtime folder: " + Utf8ToWide(reason));
    return nullptr;
  }
  const std::string path = dir + "/" + g_sectionFile;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    VL_LOG_INFO(L"The hook section cannot be opened: " + Utf8ToWide(path));
    return nullptr;
  }
  struct stat info;
  void* page = MAP_FAILED;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && flock(fd, LOCK_EX) == 0) {
    bool fresh = fstat(fd, &info) == 0 && info.st_size == 0;
    if (!fresh || ftruncate(fd, kPageSize) == 0) {
      page = mmap(nullptr, kPageSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (page != MAP_FAILED && fresh) static_cast<Section*>(page)->dataSize = hook_section::kDataBufferSize;
    }
    flock(fd, LOCK_UN);
  }
  close(fd);
  if (page == MAP_FAILED) {
    VL_LOG_INFO(L"The hook section cannot be mapped: " + Utf8ToWide(path));
    return nullptr;
  }
  return static_cast<Section*>(page);
}

Section& Shared() {
  // A section private to this process stands in when the shared one cannot be had.
  static Section* section = [] {
    Section* shared = MapShared();
    return shared ? shared : new Section{0, hook_section::kDataBufferSize};
  }();
  return *section;
}

}  // namespace

namespace hook_section {

void UseSectionFile(const char* name) { g_sectionFile = name; }
LONG EventCount() { return __atomic_load_n(&Shared().counter, __ATOMIC_SEQ_CST); }
void AddEvents(LONG n) { __atomic_fetch_add(&Shared().counter, static_cast<int32_t>(n), __ATOMIC_SEQ_CST); }
void ResetEvents() { __atomic_store_n(&Shared().counter, 0, __ATOMIC_SEQ_CST); }
LONG DataSize() { return __atomic_load_n(&Shared().dataSize, __ATOMIC_SEQ_CST); }

}  // namespace hook_section
