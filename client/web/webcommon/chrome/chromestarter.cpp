#include "client/web/webcommon/chrome/chromestarter.h"

#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>

#include <cerrno>
#include <csignal>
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

// A thread of its own waits for the child to end, so that it leaves no zombie behind.
void ReapWhenEnded(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// Whether a Chromium already runs on the profile: a new start then only hands its command
// line over to that one, and a pipe of its own would reach nothing.
bool ProfileInUse(const std::string& profile) {
  char target[256];
  ssize_t n = ::readlink((profile + "/SingletonLock").c_str(), target, sizeof target - 1);
  if (n <= 0) return false;
  const std::string lock(target, static_cast<size_t>(n));  // "<host>-<pid>"
  const size_t dash = lock.rfind('-');
  const long pid = dash == std::string::npos ? 0 : std::strtol(lock.c_str() + dash + 1, nullptr, 10);
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Chromium's own pages (chrome://…) are refused on its command line.
bool IsChromiumPage(const std::string& url) { return strncasecmp(url.c_str(), "chrome://", 9) == 0; }

// Chromium reads its DevTools pipe on descriptor 3 and answers on 4.
constexpr int kPipeIn = 3, kPipeOut = 4;
// Above them, so that placing them never overwrites one of ours.
constexpr int kLowestOwnDescriptor = 5;

// The two pipes of a start through DevTools, each end close-on-exec until placed.
struct SDevToolsPipe {
  int to_chromium[2] = {-1, -1};
  int from_chromium[2] = {-1, -1};

  bool Open() {
    for (int* ends : {to_chromium, from_chromium}) {
      int made[2];
      if (pipe2(made, O_CLOEXEC) != 0) return false;
      for (int i = 0; i < 2; ++i) {
        ends[i] = fcntl(made[i], F_DUPFD_CLOEXEC, kLowestOwnDescriptor);
        ::close(made[i]);
        if (ends[i] < 0) return false;
      }
    }
    return true;
  }
  ~SDevToolsPipe() {
    for (int fd : {to_chromium[0], to_chromium[1], from_chromium[0], from_chromium[1]})
      if (fd >= 0) ::close(fd);
  }
};

// The request for a new window on `url`, ended as the pipe's messages are.
std::string NewWindowRequest(const std::string& url) {
  Json::Value request;
  request["id"] = 1;
  request["method"] = "Target.createTarget";
  request["params"]["url"] = url;
  request["params"]["newWindow"] = true;
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, request) + std::string(1, '\0');
}

// Chromium ends when its pipe closes: a holder process keeps the pipe open for as long as
// Chromium runs, reading its answers away, and ends when Chromium has closed its side.
bool HoldPipe(const SDevToolsPipe& pipe) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe.from_chromium[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe.to_chromium[1], kLowestOwnDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, kLowestOwnDescriptor + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  char program[] = "/bin/cat";
  char* argv[] = {program, nullptr};
  pid_t holder = 0;
  int error = posix_spawn(&holder, program, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    VL_LOG_ERROR("the DevTools pipe's holder cannot start: " + std::string(std::strerror(error)));
    return false;
  }
  ReapWhenEnded(holder);
  return true;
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
  // Chromium's own page is asked for over its DevTools pipe, in a start with no window of its
  // own, unless a Chromium on the profile would take the start over.
  const bool throughDevTools =
      IsChromiumPage(WideToUtf8(url)) &&
      !ProfileInUse(options.user_data_dir.empty() ? DefaultProfileFolder() : options.user_data_dir);
  if (throughDevTools) {
    args.resize(args.size() - 3);  // "--new-window", "--" and the page
    args.push_back("--remote-debugging-pipe");
    args.push_back("--no-startup-window");
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  SDevToolsPipe pipe;
  if (throughDevTools) {
    const std::string request = NewWindowRequest(WideToUtf8(url));
    // The request waits in the pipe until Chromium reads it.
    if (!pipe.Open() || ::write(pipe.to_chromium[1], request.data(), request.size()) != ssize_t(request.size())) {
      VL_LOG_ERROR("the DevTools pipe cannot be made: " + std::string(std::strerror(errno)));
      return FALSE;
    }
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = options.output_file.empty() ? "/dev/null" : options.output_file;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (throughDevTools) {
    posix_spawn_file_actions_adddup2(&actions, pipe.to_chromium[0], kPipeIn);
    posix_spawn_file_actions_adddup2(&actions, pipe.from_chromium[1], kPipeOut);
  }
  // Our sockets (the bridge's listening port among them) stay ours.
  posix_spawn_file_actions_addclosefrom_np(&actions, throughDevTools ? kLowestOwnDescriptor : 3);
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
  if (throughDevTools && !HoldPipe(pipe)) {
    ::kill(child, SIGTERM);
    return FALSE;
  }
  if (options.reap) ReapWhenEnded(child);
  if (pid) *pid = child;
  return TRUE;
}
