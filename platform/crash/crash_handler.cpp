#include "platform/crash/crash_handler.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" pid_t _Fork(void);

namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kHelperWaitMs = 30000;
constexpr size_t kAltStackSize = 128 * 1024;

// Everything the handler needs is prepared at install time: it only fills in digits.
struct Prepared {
  char helper[4096];
  char report[4096];
  char pid[24], tid[24], signal[24], code[24], addr[24];
  char regs[NGREG * 17 + 1];
  char* argv[20];
  struct sigaction previous[NSIG];
  bool installed = false;
};
Prepared g_prepared;
// 0 while armed; else the id of the thread that reports.
std::atomic<long> g_reporter{0};
void* g_altStack = nullptr;

long CurrentTid() { return syscall(SYS_gettid); }

// Async-signal-safe number formatting into a prepared buffer.
void PutNumber(char* out, unsigned long long value, unsigned base) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value);
  while (n) *out++ = digits[--n];
  *out = '\0';
}

void SleepMs(long ms) {
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
  }
}

// Runs the helper and waits for it to finish (or for the limit).
void RunHelper(int sig, siginfo_t* info, void* context) {
  PutNumber(g_prepared.pid, static_cast<unsigned long long>(getpid()), 10);
  PutNumber(g_prepared.tid, static_cast<unsigned long long>(CurrentTid()), 10);
  PutNumber(g_prepared.signal, static_cast<unsigned long long>(sig), 10);
  PutNumber(g_prepared.code, static_cast<unsigned long long>(static_cast<unsigned>(info ? info->si_code : 0)), 10);
  PutNumber(g_prepared.addr, reinterpret_cast<unsigned long long>(info ? info->si_addr : nullptr), 16);
  char* out = g_prepared.regs;
  *out = '\0';
  if (context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    for (int i = 0; i < NGREG; ++i) {
      if (i) *out++ = ',';
      PutNumber(out, static_cast<unsigned long long>(uc->uc_mcontext.gregs[i]), 16);
      out += std::strlen(out);
    }
  }
  pid_t child = _Fork();
  if (child == 0) {
    execve(g_prepared.helper, g_prepared.argv, environ);
    _exit(127);
  }
  if (child < 0) return;
  prctl(PR_SET_PTRACER, child, 0, 0, 0);
  for (long waited = 0; waited < kHelperWaitMs; waited += 20) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG | __WALL);
    if (done == child) return;
    // With SIGCHLD ignored the child is reaped by the kernel: watch it by its pid instead.
    if (done < 0 && errno == ECHILD && kill(child, 0) != 0) return;
    if (done < 0 && errno != EINTR && errno != ECHILD) return;
    SleepMs(20);
  }
}

// Ends the process by `sig` with the given action: returning re-executes a faulting
// instruction, and the pending signal covers the ones sent by raise or kill.
void Resignal(int sig, const struct sigaction* action) {
  sigaction(sig, action, nullptr);
  syscall(SYS_tgkill, getpid(), CurrentTid(), sig);
}

void OnFatalSignal(int sig, siginfo_t* info, void* context) {
  const long self = CurrentTid();
  long expected = 0;
  if (!g_reporter.compare_exchange_strong(expected, self)) {
    if (expected == self) {
      Resignal(sig, &g_prepared.previous[sig]);
      return;
    }
    for (;;) pause();  // the reporting thread ends the process
  }
  const int savedErrno = errno;
  RunHelper(sig, info, context);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  Resignal(sig, &fallback);
  errno = savedErrno;
}

bool Copy(char* out, size_t size, const std::string& text) {
  if (text.size() >= size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

bool VlInstallCrashHandler(const std::string& helper, const std::string& reportBase, std::string* reason) {
  if (g_prepared.installed) {
    if (reason) *reason = "the crash handler is installed already";
    return false;
  }
  if (access(helper.c_str(), X_OK) != 0) {
    if (reason) *reason = "the report helper " + helper + " cannot be run: " + std::strerror(errno);
    return false;
  }
  if (!Copy(g_prepared.helper, sizeof g_prepared.helper, helper) ||
      !Copy(g_prepared.report, sizeof g_prepared.report, reportBase)) {
    if (reason) *reason = "the helper or report path is too long";
    return false;
  }
  Prepared& p = g_prepared;
  char* argv[] = {p.helper, const_cast<char*>("--pid"),    p.pid,    const_cast<char*>("--tid"),
                  p.tid,    const_cast<char*>("--signal"), p.signal, const_cast<char*>("--code"),
                  p.code,   const_cast<char*>("--addr"),   p.addr,   const_cast<char*>("--regs"),
                  p.regs,   const_cast<char*>("--report"), p.report, nullptr};
  static_assert(sizeof argv / sizeof argv[0] <= sizeof p.argv / sizeof p.argv[0], "argument list too long");
  std::memcpy(p.argv, argv, sizeof argv);

  if (!g_altStack) {
    g_altStack = std::malloc(kAltStackSize);
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = kAltStackSize;
    if (g_altStack) sigaltstack(&stack, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int sig : kSignals) sigaction(sig, &action, &p.previous[sig]);
  g_reporter.store(0);
  p.installed = true;
  return true;
}

void VlRemoveCrashHandler() {
  if (!g_prepared.installed) return;
  for (int sig : kSignals) sigaction(sig, &g_prepared.previous[sig], nullptr);
  g_prepared.installed = false;
}
