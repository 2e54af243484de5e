#pragma once
// A runtime folder of the caller's own (VL_RUNTIME_DIR), so that the window broker and
// the message endpoints of a test or benchmark never meet anyone else's. Made on
// construction (mode 0700) and removed, with all in it, when the object goes.
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

class CPrivateRuntimeDir {
 public:
  // `prefix` names the folder in /tmp; `brokerIdleMs` is how long the broker lives on
  // once its last client is gone (VL_WINSYSD_IDLE_MS). A negative `brokerIdleMs`
  // leaves the environment alone: the
  // folder is then for a broker the caller starts itself.
  CPrivateRuntimeDir(const std::string& prefix, int brokerIdleMs) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) return;
    path_ = pattern;
    if (brokerIdleMs < 0) return;
    setenv("VL_RUNTIME_DIR", path_.c_str(), 1);
    setenv("VL_WINSYSD_IDLE_MS", std::to_string(brokerIdleMs).c_str(), 1);
  }
  ~CPrivateRuntimeDir() {
    if (path_.empty()) return;
    nftw(
        path_.c_str(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  CPrivateRuntimeDir(const CPrivateRuntimeDir&) = delete;
  CPrivateRuntimeDir& operator=(const CPrivateRuntimeDir&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
