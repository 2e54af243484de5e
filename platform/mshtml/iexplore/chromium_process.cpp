#include "platform/mshtml/iexplore/chromium_process.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/base/end_with_parent.h"
#include "platform/mshtml/common/chromium_switches.h"

std::vector<std::string> ChromiumCommandLine(const std::string& program, const std::string& profile, bool headless,
                                             const std::string& url) {
  std::vector<std::string> argv = {program,
                                   "--user-data-dir=" + profile,
                                   "--remote-debugging-pipe",
                                   "--force-device-scale-factor=1",
                                   "--disable-site-isolation-trials",
                                   "--disable-extensions"};
  for (std::string& s : ChromiumLinuxSwitches()) argv.push_back(std::move(s));
  argv.push_back(headless ? "--headless=new" : "--start-maximized");
  argv.push_back("--");
  argv.push_back(url.empty() ? "about:blank" : url);
  return argv;
}

bool StartChromium(const std::vector<std::string>& argv, ChromiumProcess* out) {
  int commands[2], answers[2];
  if (::pipe2(commands, O_CLOEXEC) != 0) return false;
  if (::pipe2(answers, O_CLOEXEC) != 0) {
    ::close(commands[0]);
    ::close(commands[1]);
    return false;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::setpgid(0, 0);
    EndWithParent(parent, SIGKILL);
    // Chromium reads commands on 3 and writes on 4; both are moved out of the way first.
    int in = ::fcntl(commands[0], F_DUPFD, 10), outFd = ::fcntl(answers[1], F_DUPFD, 10);
    ::dup2(in, 3);
    ::dup2(outFd, 4);
    int devnull = ::open("/dev/null", O_RDWR);
    ::dup2(devnull, 0);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    ::close_range(5, ~0U, 0);
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  ::close(commands[0]);
  ::close(answers[1]);
  out->pid = pid;
  out->toChrome = commands[1];
  out->fromChrome = answers[0];
  return true;
}

void StopChromium(ChromiumProcess* process) {
  if (process->toChrome >= 0) ::close(process->toChrome);
  if (process->fromChrome >= 0) ::close(process->fromChrome);
  process->toChrome = process->fromChrome = -1;
  if (process->pid <= 0) return;
  // Closing the pipe asks Chromium to end; after a moment its whole group is killed, so
  // that no renderer or helper outlives it.
  bool reaped = false;
  for (int i = 0; i < 40 && !reaped; ++i) {
    reaped = ::waitpid(process->pid, nullptr, WNOHANG) == process->pid;
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(-process->pid, SIGKILL);
  if (!reaped) ::waitpid(process->pid, nullptr, 0);
  process->pid = -1;
}
