#include "platform/shell/xdg_folders.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

std::string Env(const char* name) {
  const char* value = ::getenv(name);
  return value ? value : "";
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string HomeFolder() { return Env("HOME"); }

std::string AbsoluteOr(const char* name, const std::string& fallback) {
  std::string value = Env(name);
  return IsAbsolute(value) ? value : fallback;
}

// XDG_DESKTOP_DIR from user-dirs.dirs: a line XDG_DESKTOP_DIR="$HOME/..." or "/...".
std::string DesktopFromUserDirs(const std::string& configHome, const std::string& home) {
  std::ifstream in(configHome + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DESKTOP_DIR=\"";
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    size_t end = line.find('"', key.size());
    if (end == std::string::npos) return "";
    std::string value = line.substr(key.size(), end - key.size());
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    return IsAbsolute(value) ? value : "";
  }
  return "";
}

}  // namespace

XdgFolders XdgFolders::FromEnvironment() {
  const std::string home = HomeFolder();
  XdgFolders folders;
  folders.configHome = AbsoluteOr("XDG_CONFIG_HOME", home + "/.config");
  folders.dataHome = AbsoluteOr("XDG_DATA_HOME", home + "/.local/share");
  std::string dataDirs = Env("XDG_DATA_DIRS");
  folders.dataDirs = AbsoluteFoldersOf(dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs);
  folders.desktop = Env("XDG_DESKTOP_DIR");
  if (!IsAbsolute(folders.desktop)) folders.desktop = DesktopFromUserDirs(folders.configHome, home);
  if (folders.desktop.empty()) folders.desktop = home + "/Desktop";
  return folders;
}

std::vector<std::string> AbsoluteFoldersOf(const std::string& list) {
  std::vector<std::string> folders;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = list.substr(start, end - start);
    if (IsAbsolute(entry)) folders.push_back(entry);
    start = end + 1;
  }
  return folders;
}

std::vector<std::string> SearchPathFolders() { return AbsoluteFoldersOf(Env("PATH")); }

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindProgramIn(const std::string& name, const std::vector<std::string>& folders) {
  if (name.empty() || name.find('/') != std::string::npos) return "";
  for (const std::string& folder : folders) {
    std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return "";
}
