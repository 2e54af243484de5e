// Costs of window messages, each against a bare baseline measured in the same run:
// - SendMessage to a window of another process, and to another thread of this
//   process, against a plain Unix-socket ping-pong between the same two processes
//   (threads);
// - PostMessage to another process, against plain one-way socket writes;
// - SendMessage to a window of the calling thread, against a direct call of its
//   window procedure.
// The last lines are "RATIO <name> <measured> goal <goal>".
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

constexpr UINT WM_ECHO = WM_USER + 1;
constexpr UINT WM_COUNT = WM_USER + 2;
constexpr UINT WM_COUNTED = WM_USER + 3;
constexpr UINT WM_STOP = WM_USER + 4;
constexpr int kRoundTrips = 20000;
constexpr int kPosts = 100000;
constexpr int kCalls = 5000000;
constexpr size_t kFrame = 40;  // about the size of a message frame

std::atomic<long> g_counted{0};

LRESULT Proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ECHO: return static_cast<LRESULT>(wParam) + lParam;
    case WM_COUNT: ++g_counted; return 0;
    case WM_COUNTED: return g_counted.exchange(0);
    case WM_STOP: PostQuitMessage(0); return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

HWND MakeWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = L"VlBench";
    RegisterClass(&wc);
    registered = true;
  }
  return CreateWindowEx(0, L"VlBench", L"bench", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
}

void Pump() {
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0) > 0) DispatchMessage(&m);
}

// Echoes every message back until the socket closes; counts one-way bursts ("c").
void EchoLoop(int fd) {
  std::vector<char> buf(kFrame);
  for (;;) {
    size_t got = 0;
    while (got < kFrame) {
      ssize_t n = read(fd, buf.data() + got, kFrame - got);
      if (n <= 0) return;
      got += static_cast<size_t>(n);
    }
    if (buf[0] == 'p' && write(fd, buf.data(), kFrame) != static_cast<ssize_t>(kFrame)) return;
    if (buf[0] == 'e' && write(fd, buf.data(), kFrame) != static_cast<ssize_t>(kFrame)) return;
  }
}

double NsPer(std::chrono::steady_clock::time_point start, int count) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / count;
}

// Ping-pong over a socket: the average round trip in ns.
double SocketRoundTrip(int fd) {
  std::vector<char> buf(kFrame, 'p');
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRoundTrips; ++i) {
    if (write(fd, buf.data(), kFrame) != static_cast<ssize_t>(kFrame)) abort();
    size_t got = 0;
    while (got < kFrame) {
      ssize_t n = read(fd, buf.data() + got, kFrame - got);
      if (n <= 0) abort();
      got += static_cast<size_t>(n);
    }
  }
  return NsPer(start, kRoundTrips);
}

// One-way writes, the last one answered: the average cost of a message in ns.
double SocketOneWay(int fd) {
  std::vector<char> buf(kFrame, 'c');
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPosts; ++i) {
    buf[0] = i + 1 == kPosts ? 'e' : 'c';
    if (write(fd, buf.data(), kFrame) != static_cast<ssize_t>(kFrame)) abort();
  }
  size_t got = 0;
  while (got < kFrame) got += static_cast<size_t>(read(fd, buf.data() + got, kFrame - got));
  return NsPer(start, kPosts);
}

double SendRoundTrip(HWND target) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRoundTrips; ++i)
    if (SendMessage(target, WM_ECHO, i, 1) != i + 1) abort();
  return NsPer(start, kRoundTrips);
}

double PostThroughput(HWND target) {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPosts; ++i)
    while (!PostMessage(target, WM_COUNT, 0, 0)) std::this_thread::yield();  // a full queue refuses
  long counted = 0;
  while (counted < kPosts) counted += static_cast<long>(SendMessage(target, WM_COUNTED, 0, 0));
  return NsPer(start, kPosts);
}

struct Comparison {
  const char* name;
  double measured, baseline, goal;
};

// The measurements, then the RATIO lines last.
void Report(const std::vector<Comparison>& comparisons) {
  for (const Comparison& c : comparisons)
    printf("%-34s %10.1f ns   baseline %10.1f ns\n", c.name, c.measured, c.baseline);
  for (const Comparison& c : comparisons) printf("RATIO %s %.2f goal %.2f\n", c.name, c.measured / c.baseline, c.goal);
}

}  // namespace

int main() {
  // A broker of our own, so that a run never meets anyone else's.
  std::unique_ptr<CPrivateRuntimeDir> ownDir;
  if (!getenv("VL_RUNTIME_DIR")) {
    ownDir = std::make_unique<CPrivateRuntimeDir>("vl-bench-winsys", 1000);
    if (!ownDir->ok()) return 1;
  }
  int pair[2], handle[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0 || pipe(handle) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    // The other process: a window served by its main thread, a bare echo beside it.
    close(pair[0]);
    std::thread echo(EchoLoop, pair[1]);
    echo.detach();
    HWND h = MakeWindow();
    LONG value = HandleToLong(h);
    if (write(handle[1], &value, sizeof value) != sizeof value) _exit(1);
    Pump();
    _exit(0);
  }
  close(pair[1]);
  LONG value = 0;
  if (read(handle[0], &value, sizeof value) != sizeof value || value == 0) return 1;
  HWND remote = LongToHwnd(value);

  // Warm up both roads, then measure.
  SocketRoundTrip(pair[0]);
  SendRoundTrip(remote);
  double bareProcess = SocketRoundTrip(pair[0]);
  double sendProcess = SendRoundTrip(remote);
  double bareOneWay = SocketOneWay(pair[0]);
  double postProcess = PostThroughput(remote);

  // Another thread of this process.
  int threadPair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, threadPair) != 0) return 1;
  std::thread echo(EchoLoop, threadPair[1]);
  std::atomic<HWND> local{nullptr};
  std::thread owner([&] {
    local = MakeWindow();
    Pump();
  });
  while (!local) std::this_thread::yield();
  SocketRoundTrip(threadPair[0]);
  SendRoundTrip(local);
  double bareThread = SocketRoundTrip(threadPair[0]);
  double sendThread = SendRoundTrip(local);

  // The calling thread's own window.
  HWND own = MakeWindow();
  WNDPROC volatile direct = Proc;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) direct(own, WM_ECHO, i, 1);
  double call = NsPer(start, kCalls);
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < kCalls; ++i) SendMessage(own, WM_ECHO, i, 1);
  double sendOwn = NsPer(start, kCalls);

  SendMessage(remote, WM_STOP, 0, 0);
  SendMessage(local, WM_STOP, 0, 0);
  owner.join();
  shutdown(threadPair[0], SHUT_RDWR);
  echo.join();
  close(pair[0]);
  waitpid(child, nullptr, 0);

  Report({{"send_cross_process", sendProcess, bareProcess, 2.0},
          {"send_cross_thread", sendThread, bareThread, 2.0},
          {"post_cross_process", postProcess, bareOneWay, 2.0},
          {"send_same_thread_vs_direct_call", sendOwn, call, 10.0}});
  return 0;
}
