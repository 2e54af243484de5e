// bench_ide_start: how long the IDE takes from spawn to its frame's X window being mapped,
// against a bare wx program with the same AUI panes, toolbar and notebook. Vantrel runs with
// its plug-in and the local service on loopback; the two start alternately, seven times
// each, and the medians are compared. Needs an X display without a window manager (Xvfb).
// The IDE runs from a folder laid out as the install folder (its own Config and log, the rest
// of the stage folder linked), with a runtime folder of its own, so an IDE the user has open
// (one instance per runtime folder) cannot stop it.
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string text = XFetchName(display, window, &name) && name ? name : "(no name)";
  if (name) XFree(name);
  return text;
}

// Milliseconds from spawning `program` to the first map of a large top-level window; -1 on failure,
// with `met` naming the last smaller window that did show, if any.
double TimeToFrame(Display* display, const std::string& program, std::string* met) {
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // drop what came before
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  double elapsed = -1;
  while (elapsed < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.event != root) continue;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
      if (attributes.width >= 400)
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      else
        *met = "\"" + WindowName(display, event.xmap.window) + "\" (" + std::to_string(attributes.width) + " x " +
               std::to_string(attributes.height) + ")";
    }
    if (elapsed < 0) usleep(1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  XSelectInput(display, root, NoEventMask);
  return elapsed;
}

// A folder laid out as the install folder: the programs that find their files beside themselves
// are copied, everything else of the stage folder is linked, Config.xml is the test's own.
std::string LayOutInstallFolder(const std::string& configXml) {
  char pattern[] = "/tmp/vl-bench-ide-XXXXXX";
  const std::string folder = mkdtemp(pattern) ? pattern : "";
  if (folder.empty()) return folder;
  const fs::path stage = VL_STAGE_DIR;
  for (const auto& entry : fs::directory_iterator(stage)) {
    const std::string name = entry.path().filename();
    if (name == "Config" || name == "log" || name == "cache") continue;
    if (name == "Vantrel" || name == "Lumbrel.so")
      fs::copy_file(entry.path(), folder + "/" + name);
    else
      fs::create_symlink(entry.path(), folder + "/" + name);
  }
  fs::create_directories(folder + "/Config");
  for (const auto& entry : fs::directory_iterator(stage / "Config"))
    if (entry.path().filename() != "Config.xml")
      fs::create_symlink(entry.path(), folder + "/Config/" + entry.path().filename().string());
  fs::copy_file(configXml, folder + "/Config/Config.xml");
  fs::create_directories(folder + "/log");
  fs::create_directories(folder + "/cache");
  fs::create_directories(folder + "/run");
  fs::permissions(folder + "/run", fs::perms::owner_all, fs::perm_options::replace);
  return folder;
}

}  // namespace

int main() {
  const auto ownDisplay = DisplayIfNone();  // a private Xvfb has no window manager either
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_ide_start: no X display\n");
    return 1;
  }
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  const std::string folder = LayOutInstallFolder(TestProgramFolder() + "/Config/Config.xml");
  if (folder.empty()) {
    std::fprintf(stderr, "bench_ide_start: no folder for the IDE\n");
    return 1;
  }
  setenv("VL_RUNTIME_DIR", (folder + "/run").c_str(), 1);
  setenv("VL_REGISTRY_FILE", (folder + "/registry.json").c_str(), 1);

  std::vector<double> ide, bare;
  for (int round = 0; round < 7; ++round) {
    std::string met;
    double a = TimeToFrame(display, folder + "/Vantrel", &met);
    double b = a < 0 ? -1 : TimeToFrame(display, TestProgramFolder() + "/ide_start_bare_frame", &met);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "bench_ide_start: %s did not show its frame%s%s\n", a < 0 ? "Vantrel" : "the bare program",
                   met.empty() ? "" : "; the window that showed: ", met.c_str());
      fs::remove_all(folder);
      return 1;
    }
    ide.push_back(a);
    bare.push_back(b);
  }
  std::printf("Vantrel median %.1f ms, bare wx frame median %.1f ms\n", Median(ide), Median(bare));
  std::printf("RATIO ide_start %.2f goal 3\n", Median(ide) / Median(bare));
  XCloseDisplay(display);
  fs::remove_all(folder);
  return 0;
}
