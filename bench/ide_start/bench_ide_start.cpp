// bench_ide_start: how long the IDE takes from spawn to its frame's X window being mapped,
// against a bare wx program with the same AUI panes, toolbar and notebook. Vantrel runs with
// its plug-in and the local service on loopback; the two start alternately, seven times
// each, and the medians are compared. Needs an X display without a window manager (Xvfb).
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"

extern char** environ;

namespace {

// Milliseconds from spawning `program` to the first map of a large top-level window; -1 on failure.
double TimeToFrame(Display* display, const std::string& program) {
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
      if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width >= 400)
        elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    if (elapsed < 0) usleep(1000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  XSelectInput(display, root, NoEventMask);
  return elapsed;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "bench_ide_start: no X display\n");
    return 1;
  }
  // Vantrel beside this program, as in the install folder, with the local service.
  const std::string folder = TestProgramFolder();
  for (const char* file : {"Vantrel", "Lumbrel.so"})
    std::filesystem::copy_file(std::string(VL_STAGE_DIR "/") + file, folder + "/" + file,
                               std::filesystem::copy_options::overwrite_existing);
  std::error_code ignored;
  std::filesystem::create_symlink(VL_STAGE_DIR "/rc", folder + "/rc", ignored);
  std::filesystem::create_directories(folder + "/log");
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());

  std::vector<double> ide, bare;
  for (int round = 0; round < 7; ++round) {
    double a = TimeToFrame(display, folder + "/Vantrel");
    double b = TimeToFrame(display, folder + "/bench_ide_start_bare");
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "bench_ide_start: a frame did not show\n");
      return 1;
    }
    ide.push_back(a);
    bare.push_back(b);
  }
  std::printf("Vantrel median %.1f ms, bare wx frame median %.1f ms\n", Median(ide), Median(bare));
  std::printf("RATIO ide_start %.2f goal 3\n", Median(ide) / Median(bare));
  XCloseDisplay(display);
  return 0;
}
