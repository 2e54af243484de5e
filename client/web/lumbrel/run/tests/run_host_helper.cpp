// A program that hosts a run as the IDE does, for the tests of how a run ends with its host:
//   run_host_helper host <script.py>    plays the script through the running manager
//   run_host_helper open-chrome <dir>   starts headless Chromium as a run's step does, writes
//                                       its pid to <dir>/chrome.pid and ends at once
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "client/web/lumbrel/run/runningmanager.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "platform/base/wide.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1], path = argv[2];
  if (mode == "host") {
    CRunningManager* manager = CRunningManager::GetInstance();
    manager->SetScriptFolder(path.substr(0, path.rfind('/')));
    manager->SetRunIds(L"1", L"u1");
    return manager->Run(nullptr, Utf8ToWide(path), L"1") ? 0 : 1;
  }
  if (mode == "open-chrome") {
    ChromeStartOptions options;
    options.headless = true;
    options.user_data_dir = path + "/profile";
    pid_t pid = 0;
    // An empty folder as the extension's: this browser must reach no bridge.
    if (!OpenChrome(L"/usr/bin/chromium", L"about:blank", Utf8ToWide(path), options, &pid)) return 1;
    std::ofstream(path + "/chrome.pid") << pid;
    return 0;
  }
  return 2;
}
