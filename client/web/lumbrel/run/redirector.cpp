#include "client/web/lumbrel/run/redirector.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "client/common/log/log.h"
#include "client/common/text/codepage.h"
#include "platform/base/end_with_parent.h"
#include "platform/base/wide.h"
#include "platform/user/common/wire.h"

extern char** environ;

namespace {

// The C library's declaration lacks C linkage in this version; the system call is stable.
int OpenPidFd(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

std::string HostProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "/";
  std::string exe(path, size_t(n));
  size_t slash = exe.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : exe.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> merged;
  for (char** e = environ; e && *e; ++e) {
    std::string entry(*e);
    std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || x.compare(0, name.size(), name) == 0;
    if (!replaced) merged.push_back(entry);
  }
  merged.insert(merged.end(), extra.begin(), extra.end());
  return merged;
}

// What a warm child was started with; a start may adopt it only when its own is the same.
std::string ChildKey(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                     const std::string& folder) {
  std::string key;
  for (const std::string& part : argv) key.append(part).push_back('\0');
  key.push_back('\n');
  for (const std::string& entry : environment) key.append(entry).push_back('\0');
  return key + "\n" + folder;
}

bool HasEnded(int pidFd) {
  pollfd ended = {pidFd, POLLIN, 0};
  return poll(&ended, 1, 0) != 0;
}

// A warm child's descriptor for the line that tells it what to become.
constexpr int kControlFd = 3;

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::string CRedirector::ChildFolder() const {
  return IsFolder(m_workingFolder) ? m_workingFolder : HostProgramFolder();
}

pid_t CRedirector::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                         int outputFd, int controlFd) {
  const std::string folder = ChildFolder();
  std::vector<std::string> args = argv, env = MergedEnvironment(environment);
  std::vector<char*> argp = Pointers(args), envp = Pointers(env);
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int report[2];  // the child's exec error, if any; closed by a successful exec
  if (input < 0 || pipe2(report, O_CLOEXEC) != 0) {
    int error = errno;
    if (input >= 0) close(input);
    errno = error;
    return -1;
  }
  const pid_t host = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // Between fork and exec: async-signal-safe calls only. Its own process group, every
    // signal at its default and none blocked, and killed should this thread or the host
    // end first, so that no interpreter outlives the program that runs it.
    setpgid(0, 0);
    for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    EndWithParent(host, SIGKILL);
    int error = 0;
    // The control descriptor goes last: the others may have had its number.
    if (dup2(input, 0) < 0 || dup2(outputFd, 1) < 0 || dup2(outputFd, 2) < 0 ||
        (controlFd >= 0 &&
         (controlFd == kControlFd ? fcntl(controlFd, F_SETFD, 0) : dup2(controlFd, kControlFd)) < 0) ||
        chdir(folder.c_str()) != 0) {
      error = errno;
    } else {
      // Nothing else of the host's reaches the child: every other descriptor closes on exec.
      syscall(SYS_close_range, controlFd >= 0 ? unsigned(kControlFd + 1) : 3u, ~0u, CLOSE_RANGE_CLOEXEC);
      execve(argv[0].c_str(), argp.data(), envp.data());
      error = errno;
    }
    while (write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
  }
  int error = pid < 0 ? errno : 0;
  close(report[1]);
  close(input);
  if (pid > 0) {
    int execError = 0;
    ssize_t n;
    while ((n = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    if (n == sizeof execError) {  // it never became the program: reap it here
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
      pid = -1;
      error = execError;
    }
  }
  close(report[0]);
  errno = error;
  return pid;
}

bool CRedirector::Launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment, bool warm,
                         Child* child, std::string* failure) {
  int fds[2], control[2] = {-1, -1};
  if (argv.empty() || pipe2(fds, O_CLOEXEC) != 0) {
    *failure = strerror(errno);
    return false;
  }
  if (warm && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, control) != 0) {
    *failure = strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  pid_t pid = Spawn(argv, environment, fds[1], control[1]);
  int spawnError = errno;
  close(fds[1]);
  if (warm) close(control[1]);
  int pidFd = pid > 0 ? OpenPidFd(pid) : -1;
  if (pid > 0 && pidFd < 0) {  // cannot happen for our own unreaped child; end it rather than lose it
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    spawnError = errno;
  }
  if (pidFd < 0) {
    close(fds[0]);
    if (warm) close(control[0]);
    *failure = argv[0] + ": " + strerror(spawnError);
    return false;
  }
  *child = Child{pid, pidFd, fds[0], control[0], std::string()};
  return true;
}

void CRedirector::EndAndReap(Child& child) {
  if (child.pid <= 0) return;
  kill(-child.pid, SIGKILL);
  siginfo_t info{};
  while (waitid(P_PIDFD, id_t(child.pidFd), &info, WEXITED) != 0 && errno == EINTR) {
  }
  for (int fd : {child.pidFd, child.outputFd, child.controlFd})
    if (fd >= 0) close(fd);
  child = Child();
}

void CRedirector::StartAhead(const WarmStart& warm, const std::vector<std::string>& environment) {
  if (WarmChildId() <= 0) StartWarmChild(warm, environment);
}

void CRedirector::DiscardWarmChild() {
  Child warm;
  {
    std::lock_guard<std::mutex> hold(m_warmLock);
    std::swap(warm, m_warm);
  }
  EndAndReap(warm);
}

pid_t CRedirector::WarmChildId() {
  std::lock_guard<std::mutex> hold(m_warmLock);
  return m_warm.pid;
}

bool CRedirector::AdoptWarmChild(const WarmStart& warm, const std::vector<std::string>& environment, Child* child) {
  Child taken;
  {
    std::lock_guard<std::mutex> hold(m_warmLock);
    std::swap(taken, m_warm);
  }
  if (taken.pid <= 0) return false;
  const char* unusable = nullptr;
  if (taken.key != ChildKey(warm.argv, MergedEnvironment(environment), ChildFolder()))
    unusable = "was started with another program, environment or folder";
  else if (HasEnded(taken.pidFd))
    unusable = "has ended";
  else if (!vl_wire::SendAll(taken.controlFd, warm.line + "\n"))
    unusable = "cannot be told its script";
  if (unusable) {
    VL_LOG_INFO(std::string("the interpreter started ahead ") + unusable + ": starting a new one");
    EndAndReap(taken);
    return false;
  }
  close(taken.controlFd);
  taken.controlFd = -1;
  *child = taken;
  return true;
}

void CRedirector::StartWarmChild(const WarmStart& warm, const std::vector<std::string>& environment) {
  Child started;
  std::string failure;
  if (!Launch(warm.argv, environment, true, &started, &failure)) {
    VL_LOG_INFO("no interpreter could be started ahead: " + failure);
    return;
  }
  started.key = ChildKey(warm.argv, MergedEnvironment(environment), ChildFolder());
  {
    std::lock_guard<std::mutex> hold(m_warmLock);
    if (m_warm.pid <= 0 && MayKeepWarmChild()) {
      std::swap(started, m_warm);
      return;
    }
  }
  EndAndReap(started);
}

BOOL CRedirector::StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                             const WarmStart* warm) {
  m_end = ChildEnd();
  if (!warm) DiscardWarmChild();
  Child child;
  if (!warm || !AdoptWarmChild(*warm, environment, &child)) {
    std::string failure;
    if (!Launch(argv, environment, false, &child, &failure)) {
      OnStdError(Utf8ToWide("Redirect console error: " + failure + "\r\n"));
      return FALSE;
    }
  }
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_child = child.pid;
  }
  m_end.started = true;
  OnChildStarted();
  ReadUntilEnd(child.outputFd, child.pidFd, warm, environment);
  close(child.outputFd);
  close(child.pidFd);
  OnChildEnded();
  return TRUE;
}

void CRedirector::ReadUntilEnd(int pipeFd, int pidFd, const WarmStart* warm,
                               const std::vector<std::string>& environment) {
  using Clock = std::chrono::steady_clock;
  bool warmDue = warm != nullptr;
  const Clock::time_point warmAt = Clock::now() + std::chrono::milliseconds(warm ? warm->delayMs : 0);
  std::string pending;  // the start of a character whose remaining bytes have not come yet
  char buffer[65536];
  auto deliver = [&](const char* bytes, size_t count) {
    pending.append(bytes, count);
    int used = 0, tail = 0;
    std::wstring text =
        CCodePageConverter::GetInstance().ToWideN(pending.data(), CP_UTF8, int(pending.size()), &used, &tail);
    pending.erase(0, pending.size() - size_t(tail));
    if (!text.empty()) OnStdOutput(text);
  };
  bool pipeOpen = true;
  for (;;) {
    int timeout = -1;
    if (warmDue) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(warmAt - Clock::now()).count();
      if (left <= 0) {
        warmDue = false;
        StartAhead(*warm, environment);
        continue;
      }
      timeout = int(left);
    }
    pollfd fds[2] = {{pidFd, POLLIN, 0}, {pipeFd, POLLIN, 0}};
    int ready = poll(fds, pipeOpen ? 2 : 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (pipeOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t n = read(pipeFd, buffer, sizeof buffer);
      if (n > 0)
        deliver(buffer, size_t(n));
      else if (n == 0 || errno != EINTR)
        pipeOpen = false;
      continue;  // take everything the pipe holds before looking at the end of the child
    }
    if (fds[0].revents & POLLIN) break;
  }
  // The child has ended: what it left in the pipe is read; descendants that still hold the
  // pipe are not waited for.
  fcntl(pipeFd, F_SETFL, O_NONBLOCK);
  for (ssize_t n; pipeOpen && (n = read(pipeFd, buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    deliver(buffer, size_t(n));
  }
  if (!pending.empty()) OnStdOutput(Utf8ToWide(pending));  // a cut-off character at the very end
  Reap(pidFd);
}

void CRedirector::Reap(int pidFd) {
  siginfo_t info{};
  std::lock_guard<std::mutex> hold(m_lock);
  while (waitid(P_PIDFD, id_t(pidFd), &info, WEXITED) != 0 && errno == EINTR) {
  }
  m_end.exited = info.si_code == CLD_EXITED;
  m_end.code = m_end.exited ? info.si_status : 0;
  m_end.signal = m_end.exited ? 0 : info.si_status;
  m_child = -1;
}

bool CRedirector::SignalChildGroup(std::initializer_list<int> signals) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_child <= 0) return false;
  for (int s : signals) kill(-m_child, s);
  return true;
}
