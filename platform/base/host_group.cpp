#include "platform/base/host_group.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// The keeper, between fork and its end: async-signal-safe calls only.
[[noreturn]] void Keep(pid_t host) {
  if (::setpgid(0, 0) != 0) ::_exit(1);     // the kill below must reach no group but its own
  ::syscall(SYS_close_range, 0u, ~0u, 0u);  // holds none of the host's files open
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigaddset(&term, SIGHUP);
  sigaddset(&term, SIGINT);
  ::sigprocmask(SIG_BLOCK, &term, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() == host) {
    while (::sigwaitinfo(&term, nullptr) < 0 && errno == EINTR) {
    }
  }
  ::kill(0, SIGKILL);
  ::_exit(0);
}

}  // namespace

pid_t HostProcessGroup() {
  static std::mutex lock;
  static pid_t group = 0;
  std::unique_lock<std::mutex> hold(lock);
  if (group != 0) return group;
  // The parent-death signal comes when the thread that forked ends: a thread of its own,
  // living as long as the process, forks the keeper and reaps it should it ever end.
  std::condition_variable started;
  pid_t made = 0;
  std::thread([&] {
    const pid_t host = ::getpid();
    pid_t keeper = ::fork();
    if (keeper == 0) Keep(host);
    if (keeper > 0) ::setpgid(keeper, keeper);  // settled before anyone joins, whichever runs first
    {
      std::lock_guard<std::mutex> tell(lock);
      made = keeper > 0 ? keeper : -1;
      started.notify_all();  // under the lock: the caller's locals live until it is released
    }
    if (keeper > 0)
      while (::waitpid(keeper, nullptr, 0) < 0 && errno == EINTR) {
      }
  }).detach();
  started.wait(hold, [&] { return made != 0; });
  group = made;
  return group;
}

pid_t InheritedHostGroup() {
  const char* text = std::getenv(kHostGroupVariable);
  if (!text || !*text) return 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return *end == '\0' && value > 0 && value <= INT_MAX ? pid_t(value) : 0;
}
