// Chromium's discovery (the search, without the store) on a machine with 50 PATH folders and
// 200 desktop entries, Chromium's only in the last menu folder, against the same file tests
// as bare stat calls and one read of the entry. Runs alternate; medians of 201.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/common/log/log.h"
#include "client/common/prepare/prepare.h"

namespace {

constexpr int kRuns = 201;
constexpr int kPathFolders = 50;
constexpr int kMenuFolders = 4;
constexpr int kEntries = 200;

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

template <typename F>
double Seconds(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/vl-bench-settings-XXXXXX";
  const std::string root = mkdtemp(tmpl);
  namespace fs = std::filesystem;
  CLog::SetFolder(root + "/log");
  fs::create_directories(root + "/log");

  PrepareSettings settings;
  settings.chromeCandidates = {root + "/fixed/chromium"};
  for (int i = 0; i < kPathFolders; ++i) {
    settings.pathFolders.push_back(root + "/path" + std::to_string(i));
    fs::create_directories(settings.pathFolders.back());
  }
  settings.xdg.desktop = root + "/Desktop";
  settings.xdg.dataHome = root + "/home";
  settings.xdg.configHome = root + "/config";
  for (int i = 0; i < kMenuFolders; ++i) settings.xdg.dataDirs.push_back(root + "/share" + std::to_string(i));
  for (const std::string& folder : ChromeShortcutFolders(settings.xdg)) fs::create_directories(folder);
  for (int i = 0; i < kEntries; ++i)
    Write(settings.xdg.dataDirs[i % kMenuFolders] + "/applications/app" + std::to_string(i) + ".desktop",
          "[Desktop Entry]\nExec=/usr/bin/app" + std::to_string(i) + "\n");
  const std::string program = root + "/opt/chromium";
  fs::create_directories(root + "/opt");
  Write(program, "#!/bin/sh\n");
  fs::permissions(program, fs::perms::owner_all);
  const std::string entry = settings.xdg.dataDirs.back() + "/applications/chromium.desktop";
  Write(entry, "[Desktop Entry]\nName=Chromium\nExec=" + program + " %U\nType=Application\n");

  // The same tests as bare calls: every candidate and entry name stat'ed, the entry read.
  std::vector<std::string> tested = settings.chromeCandidates;
  for (const std::string& folder : settings.pathFolders)
    for (const char* name : {"chromium", "chromium-browser", "google-chrome-stable", "google-chrome"})
      tested.push_back(folder + "/" + name);
  for (const std::string& folder : ChromeShortcutFolders(settings.xdg))
    for (const char* name : {"chromium.desktop", "chromium-browser.desktop", "google-chrome.desktop"})
      tested.push_back(folder + "/" + name);
  tested.push_back(program);

  std::vector<double> search, bare;
  for (int run = 0; run < kRuns; ++run) {
    search.push_back(Seconds([&] {
      if (SearchChrome(settings).empty()) abort();
    }));
    bare.push_back(Seconds([&] {
      struct stat st;
      for (const std::string& path : tested) ::stat(path.c_str(), &st);
      char buffer[4096];
      int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::read(fd, buffer, sizeof buffer) <= 0) abort();
      ::close(fd);
    }));
  }
  fs::remove_all(root);

  const double s = Median(search), b = Median(bare);
  printf("discovery search: %8.1f us (median of %d)\n", s * 1e6, kRuns);
  printf("bare file tests:  %8.1f us (%zu stat calls, one read)\n", b * 1e6, tested.size());
  printf("RATIO browser_discovery %.2f goal 1.5\n", s / b);
  return 0;
}
