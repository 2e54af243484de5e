// Latency of an injected click: from the injection to the relayed 1213 at a target
// window of another process than the hook host, against a bare XInput2 observer
// seeing the same clicks in the same run. Runs on a display and broker of its own.
// Prints one RATIO line.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "client/hook/hookmanager.h"
#include "client/hook/testing/hookenv.h"
#include "platform/base/systime.h"
#include "platform/user/winuser.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClicks = 300;

std::atomic<long long> g_bare_seen{0};   // nanoseconds of the last press the bare observer saw
std::atomic<long long> g_relay_seen{0};  // ... and the target got relayed

long long Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// The baseline: a thread that does nothing but watch raw presses on the root window.
void BareObserver(std::atomic<bool>* ready, std::atomic<bool>* stop) {
  Display* d = XOpenDisplay(nullptr);
  int opcode, event, error;
  XQueryExtension(d, "XInputExtension", &opcode, &event, &error);
  unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(mask, XI_RawButtonPress);
  XIEventMask em{XIAllMasterDevices, int(sizeof mask), mask};
  XISelectEvents(d, DefaultRootWindow(d), &em, 1);
  XSync(d, False);
  *ready = true;
  while (!*stop) {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == GenericEvent && e.xcookie.extension == opcode) g_bare_seen = Now();
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 50);
  }
  XCloseDisplay(d);
}

LRESULT TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER_CTRL_LBUTTONDOWN) {
    g_relay_seen = Now();
    return 0;
  }
  if (message == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void TargetThread(std::atomic<HWND>* out) {
  WNDCLASS wc{};
  wc.lpfnWndProc = TargetProc;
  wc.lpszClassName = L"VlBenchTarget";
  RegisterClass(&wc);
  HWND h = CreateWindow(L"VlBenchTarget", L"bench", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  *out = h;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool WaitPast(const std::atomic<long long>& seen, long long since, int timeoutMs) {
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (seen.load() < since) {
    if (Clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

}  // namespace

int main() {
  CHookTestEnvironment env;
  if (!env.ok()) {
    std::fprintf(stderr, "bench_hooks: no private display or broker\n");
    return 1;
  }
  std::atomic<bool> ready{false}, stop{false};
  std::thread bare(BareObserver, &ready, &stop);
  std::atomic<HWND> target{nullptr};
  std::thread targetThread(TargetThread, &target);
  while (!ready || !target) Sleep(5);

  CHookManager* hooks = CHookManager::GetInstance();
  if (!hooks->StartHook(HOOK_MODE_RUN)) {
    std::fprintf(stderr, "bench_hooks: the hook host did not start\n");
    return 1;
  }
  hooks->SetCallBackWnd(target);
  hooks->AddListenMsg(WM_LBUTTONDOWN);
  // Until the host's hooks are in.
  for (int i = 0; i < 50; ++i) {
    long long t0 = Now();
    InjectLeftClick(911);
    if (WaitPast(g_relay_seen, t0, 200)) break;
  }

  std::vector<double> bareUs, relayUs;
  for (int i = 0; i < kClicks; ++i) {
    long long t0 = Now();
    InjectLeftClick(911);
    bool bareOk = WaitPast(g_bare_seen, t0, 1000);
    bool relayOk = WaitPast(g_relay_seen, t0, 1000);
    if (bareOk && relayOk) {
      bareUs.push_back((g_bare_seen - t0) / 1000.0);
      relayUs.push_back((g_relay_seen - t0) / 1000.0);
    }
    Sleep(5);
  }
  hooks->StopHook();
  delete hooks;
  stop = true;
  bare.join();
  PostMessage(target, WM_CLOSE, 0, 0);
  targetThread.join();

  double bareMedian = Median(bareUs), relayMedian = Median(relayUs);
  std::printf("clicks measured: %zu of %d\n", relayUs.size(), kClicks);
  std::printf("bare XInput2 observer: median %.1f us\n", bareMedian);
  std::printf("relayed 1213 at the target: median %.1f us\n", relayMedian);
  std::printf("RATIO hook_click_relay %.2f goal 2\n", bareMedian > 0 ? relayMedian / bareMedian : 0.0);
  return 0;
}
