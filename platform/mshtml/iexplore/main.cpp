// iexplore: the Internet Explorer of this system. Starts Chromium on a debugging pipe
// with a fresh profile, relays the protocol to our processes over a Unix socket in the
// runtime folder and publishes Chromium's windows under Internet Explorer's classes.
//
//   iexplore [-nohome] [URL]
//
// Headed on the display; headless with VL_IE_HEADLESS=1. Ends with Chromium or its last
// tab, and Chromium ends with it.
#include <dirent.h>
#include <errno.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mshtml/common/relay_wire.h"
#include "platform/mshtml/iexplore/chromium_process.h"
#include "platform/mshtml/iexplore/launcher_log.h"
#include "platform/mshtml/iexplore/press_gate.h"
#include "platform/mshtml/iexplore/relay.h"
#include "platform/mshtml/iexplore/tab_windows.h"
#include "platform/user/vl_winsys.h"

void LauncherLog(const std::string& text, const char* file, int line) {
  const char* name = std::strrchr(file, '/');
  std::fprintf(stderr, "iexplore[%d] (%s(%d)): %s\n", int(::getpid()), name ? name + 1 : file, line, text.c_str());
}

namespace {

struct Arguments {
  std::string url;
};

// -nohome and at most one URL; anything else is refused.
bool ParseArguments(int argc, char** argv, Arguments* out, std::string* reason) {
  bool haveUrl = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-nohome") continue;
    if (!arg.empty() && arg[0] == '-') {
      *reason = "unknown switch " + arg;
      return false;
    }
    if (haveUrl) {
      *reason = "more than one URL";
      return false;
    }
    out->url = arg;
    haveUrl = true;
  }
  return true;
}

void RemoveTree(const std::string& path) {
  if (path.empty()) return;
  ::nftw(
      path.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16, FTW_DEPTH | FTW_PHYS);
}

// What launchers that were killed left in the runtime folder: their descriptor, socket
// and profile, all named after their process.
void RemoveLeftovers(const std::string& runtimeDir) {
  DIR* folder = ::opendir(runtimeDir.c_str());
  if (!folder) return;
  std::vector<std::string> stale;
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    const std::string prefix = name.rfind("iexplore-profile-", 0) == 0 ? "iexplore-profile-" : "iexplore-";
    if (name.rfind(prefix, 0) != 0) continue;
    long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
    if (pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) stale.push_back(runtimeDir + "/" + name);
  }
  ::closedir(folder);
  for (const std::string& path : stale) RemoveTree(path);
}

std::string ChromiumProgram() {
  const char* program = std::getenv("VL_IE_CHROMIUM");
  return program && *program ? program : "/usr/bin/chromium";
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  std::string reason;
  if (!ParseArguments(argc, argv, &args, &reason)) {
    LAUNCHER_LOG(reason);
    return 2;
  }
  // Signals are read in the loop, so the launcher always cleans up after itself.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, s);
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::string runtimeDir;
  if (!VlGetRuntimeDir(&runtimeDir, &reason)) {
    LAUNCHER_LOG("no runtime folder: " + reason);
    return 1;
  }
  RemoveLeftovers(runtimeDir);
  std::string profile = runtimeDir + "/iexplore-profile-" + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(&profile[0])) {
    LAUNCHER_LOG(std::string("no profile folder: ") + std::strerror(errno));
    return 1;
  }
  const char* headlessEnv = std::getenv("VL_IE_HEADLESS");
  bool headless = headlessEnv && std::strcmp(headlessEnv, "1") == 0;
  ChromiumProcess chromium;
  if (!StartChromium(ChromiumCommandLine(ChromiumProgram(), profile, headless, args.url), &chromium)) {
    LAUNCHER_LOG(std::string("Chromium did not start: ") + std::strerror(errno));
    RemoveTree(profile);
    return 1;
  }
  int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);

  int status = 0;
  {
    CTabWindows* windows = nullptr;
    CPressGate* gate = nullptr;
    CRelay relay(chromium.toChrome, [&windows, &gate](const Json::Value& event) {
      if (windows) windows->OnEvent(event);
      if (gate) gate->OnEvent(event);
    });
    CTabWindows tabWindows(&relay, vl_mshtml::DescriptorPath(runtimeDir, ::getpid()),
                           vl_mshtml::RelaySocketPath(runtimeDir, ::getpid()), chromium.pid);
    windows = &tabWindows;
    tabWindows.SetStartedBlank(args.url.empty());
    CPressGate pressGate(&relay);
    gate = &pressGate;
    tabWindows.SetAttachedSink([&pressGate](const std::string& sessionId) { pressGate.OnTabAttached(sessionId); });
    relay.SetLauncherCommands(
        [&pressGate](int client, const Json::Value& id, const std::string& method, const Json::Value& params) {
          pressGate.OnCommand(client, id, method, params);
        },
        [&pressGate](int client) { pressGate.OnClientGone(client); });
    if (!relay.Listen(vl_mshtml::RelaySocketPath(runtimeDir, ::getpid()), &reason)) {
      LAUNCHER_LOG(reason);
      status = 1;
    } else {
      tabWindows.Start();
    }
    const int waitFd = VlGetThreadWaitFd();
    auto lastRefresh = std::chrono::steady_clock::now();
    while (status == 0 && !tabWindows.Done()) {
      std::vector<pollfd> fds = {{chromium.fromChrome, POLLIN, 0}, {signalFd, POLLIN, 0}, {waitFd, POLLIN, 0}};
      relay.CollectPollFds(&fds);
      const int gateMs = pressGate.TimeoutMs();
      if (::poll(fds.data(), fds.size(), gateMs >= 0 && gateMs < 500 ? gateMs : 500) < 0 && errno != EINTR) break;
      if (fds[1].revents) break;
      if (fds[0].revents && !relay.ReadChrome(chromium.fromChrome)) break;
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      relay.Serve(std::vector<pollfd>(fds.begin() + 3, fds.end()));
      pressGate.OnTimer();
      if (std::chrono::steady_clock::now() - lastRefresh > std::chrono::seconds(1)) {
        tabWindows.Refresh();
        lastRefresh = std::chrono::steady_clock::now();
      }
    }
  }
  StopChromium(&chromium);
  RemoveTree(profile);
  return status;
}
