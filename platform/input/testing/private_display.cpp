#include "platform/input/testing/private_display.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/base/end_with_parent.h"

namespace {

// Starts Xvfb on a free display number; its pid and that number, or -1.
pid_t StartXvfb(const std::string& screen, std::string* number) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    EndWithParent(parent, SIGTERM);  // even a test that aborts
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);  // the server must see the stop signal
    close(fds[0]);
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  // Xvfb writes its display number once it accepts connections. On a machine busy with a
  // parallel test run its start can take many seconds; only a server that never comes fails.
  pollfd p{fds[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') *number += c;
  close(fds[0]);
  return pid;
}

bool DisplayAnswers(const std::string& name) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    if (Display* display = XOpenDisplay(name.c_str())) {
      XCloseDisplay(display);
      return true;
    }
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Asks the server to end, and ends it when it has not within a few seconds.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::fprintf(stderr, "private display: Xvfb did not end on SIGTERM, killing it\n");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

CPrivateDisplay::CPrivateDisplay(int width, int height) {
  if (const char* d = std::getenv("DISPLAY")) {
    previous_ = d;
    hadPrevious_ = true;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // A server that names its display but then takes no client is replaced by another.
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::string number;
    const pid_t pid = StartXvfb(screen, &number);
    if (pid < 0) return;
    if (!number.empty() && DisplayAnswers(":" + number)) {
      pid_ = pid;
      name_ = ":" + number;
      setenv("DISPLAY", name_.c_str(), 1);
      return;
    }
    std::fprintf(stderr, "private display: Xvfb on :%s took no client, starting another\n", number.c_str());
    Stop(pid);
  }
}

CPrivateDisplay::~CPrivateDisplay() {
  if (pid_ > 0) Stop(pid_);
  if (hadPrevious_)
    setenv("DISPLAY", previous_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}
