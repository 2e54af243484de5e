#include "platform/mshtml/lib/launcher_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <json/value.h>

#include "platform/base/json_text.h"
#include "platform/mshtml/common/relay_wire.h"
#include "platform/user/vl_winsys.h"

namespace vl_mshtml {

namespace {

// The descriptor's text when it is a file of this user that no one else may write.
bool ReadOwnFile(const std::string& path, std::string* text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
            (info.st_mode & 022) == 0 && info.st_size < (1 << 20);
  if (ok) {
    text->resize(size_t(info.st_size));
    ok = ::read(fd, text->data(), text->size()) == ssize_t(text->size());
  }
  ::close(fd);
  return ok;
}

void ReadDescriptor(const std::string& path, std::vector<LauncherTab>* tabs) {
  std::string text;
  if (!ReadOwnFile(path, &text)) return;
  Json::Value root;
  if (!ParseJsonObject(text, &root)) return;
  pid_t pid = pid_t(root["pid"].asInt64());
  // A launcher that died without cleaning up leaves a descriptor of no one.
  if (pid <= 0 || ::kill(pid, 0) != 0) return;
  for (const Json::Value& t : root["tabs"]) {
    LauncherTab tab;
    tab.pid = pid;
    tab.socket = root["socket"].asString();
    tab.targetId = t["targetId"].asString();
    tab.token = LONG_PTR(std::strtoll(t["token"].asString().c_str(), nullptr, 10));
    tab.server = LongToHwnd(LONG(t["server"].asInt64()));
    tab.frame = LongToHwnd(LONG(t["frame"].asInt64()));
    tab.tabWindow = LongToHwnd(LONG(t["tab"].asInt64()));
    if (!tab.targetId.empty() && tab.token != 0) tabs->push_back(tab);
  }
}

}  // namespace

std::vector<LauncherTab> ListLauncherTabs() {
  std::vector<LauncherTab> tabs;
  std::string dir, reason;
  if (!VlGetRuntimeDir(&dir, &reason)) return tabs;
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return tabs;
  const size_t prefix = std::strlen(kDescriptorPrefix), suffix = std::strlen(kDescriptorSuffix);
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name.size() > prefix + suffix && name.compare(0, prefix, kDescriptorPrefix) == 0 &&
        name.compare(name.size() - suffix, suffix, kDescriptorSuffix) == 0) {
      ReadDescriptor(dir + "/" + name, &tabs);
    }
  }
  ::closedir(folder);
  return tabs;
}

bool FindTabByToken(LONG_PTR token, LauncherTab* out) {
  if (token == 0) return false;
  for (const LauncherTab& tab : ListLauncherTabs()) {
    if (tab.token == token) {
      *out = tab;
      return true;
    }
  }
  return false;
}

}  // namespace vl_mshtml
