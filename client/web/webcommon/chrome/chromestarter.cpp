#include "client/web/webcommon/chrome/chromestarter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "client/common/log/log.h"
#include "platform/base/host_group.h"
#include "platform/base/wide.h"
#include "platform/mshtml/common/chromium_switches.h"

extern char** environ;

namespace {

std::string DefaultProfileFolder() {
  if (const char* folder = std::getenv("VL_CHROME_USER_DATA_DIR"); folder && *folder) return folder;
  std::string base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.config";
  } else {
    base = "/tmp";
  }
  return base + "/vantrel/chromium";
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<std::string> ChromeCommandLine(const std::string& browser, const std::string& url,
                                           const std::string& extension_parent, const ChromeStartOptions& options) {
  const char* headless_env = std::getenv("VL_CHROME_HEADLESS");
  bool headless = options.headless || (headless_env && std::strcmp(headless_env, "1") == 0);
  std::vector<std::string> argv;
  if (options.die_with_starter) argv = {"/usr/bin/setpriv", "--pdeathsig", "KILL", "--"};
  argv.insert(argv.end(),
              {
                  browser,
                  "--enable-extensions",
                  "--load-extension=" + extension_parent + "/vl_chrome_extention",
                  "--user-data-dir=" + (options.user_data_dir.empty() ? DefaultProfileFolder() : options.user_data_dir),
                  "--disable-features=DisableLoadExtensionCommandLineSwitch",
                  // The extension attaches to tabs for JavaScript dialogs; no banner for that.
                  "--silent-debugger-extension-api",
              });
  // Its own profile, nothing reaching beyond this machine: the switches every start shares.
  for (std::string& s : ChromiumLinuxSwitches()) argv.push_back(std::move(s));
  // The system's start shows the window maximised; a headless one takes --window-size.
  argv.push_back(headless ? "--headless=new" : "--start-maximized");
  argv.insert(argv.end(), options.extra_switches.begin(), options.extra_switches.end());
  argv.push_back("--new-window");
  argv.push_back("--");
  argv.push_back(url);
  return argv;
}

BOOL OpenChrome(const std::wstring& browser, const std::wstring& url, const std::wstring& extension_parent) {
  return OpenChrome(browser, url, extension_parent, ChromeStartOptions(), nullptr);
}

BOOL OpenChrome(const std::wstring& browser, const std::wstring& url, const std::wstring& extension_parent,
                const ChromeStartOptions& options, pid_t* pid) {
  VL_LOG_ENTER();
  std::string path = WideToUtf8(browser);
  if (!IsRegularFile(path)) {
    VL_LOG_ERROR("Browser file is not exist ：" + path);
    return FALSE;
  }
  std::vector<std::string> args = ChromeCommandLine(path, WideToUtf8(url), WideToUtf8(extension_parent), options);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = options.output_file.empty() ? "/dev/null" : options.output_file;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // Our sockets (the bridge's listening port among them) stay ours.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The group of the program that runs us when it named one (it ends with that program),
  // else a group of its own; a named group that has gone is not joined.
  pid_t child = 0;
  int error = EPERM;
  for (pid_t group : {options.die_with_starter ? 0 : InheritedHostGroup(), pid_t(0)}) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, group);
    error = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != EPERM || group == 0) break;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    VL_LOG_ERROR(std::string(std::strerror(error)));
    return FALSE;
  }
  if (options.reap) {
    std::thread([child] {
      int status = 0;
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  }
  if (pid) *pid = child;
  return TRUE;
}
