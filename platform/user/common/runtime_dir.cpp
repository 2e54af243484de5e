#include "platform/user/common/runtime_dir.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vl_wire {

static std::string ChooseDir() {
  const char* own = getenv("VL_RUNTIME_DIR");
  if (own && *own) return own;
  const char* xdg = getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) return std::string(xdg) + "/vantrel";
  return "/tmp/vantrel-" + std::to_string(getuid());
}

bool ResolveRuntimeDir(std::string* dir, std::string* reason) {
  std::string path = ChooseDir();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    *reason = "cannot create the runtime folder " + path + ": " + strerror(errno);
    return false;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    *reason = "cannot read the runtime folder " + path + ": " + strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *reason = "the runtime folder " + path + " is not a folder";
    return false;
  }
  if (st.st_uid != getuid()) {
    *reason = "the runtime folder " + path + " belongs to another user";
    return false;
  }
  if ((st.st_mode & 077) != 0) {
    *reason = "the runtime folder " + path + " is open to other users (mode must be 0700)";
    return false;
  }
  *dir = path;
  return true;
}

std::string EndpointPath(const std::string& dir, uint32_t pid, uint32_t tid) {
  return dir + "/t" + std::to_string(pid) + "." + std::to_string(tid);
}

std::string StatusPath(const std::string& dir, uint32_t pid) { return dir + "/s" + std::to_string(pid); }

bool IsFileOfProcess(const std::string& name, uint32_t pid) {
  std::string p = std::to_string(pid);
  return name == "s" + p || name.rfind("t" + p + ".", 0) == 0;
}

}  // namespace vl_wire
