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

std::atomic<long long> g_bare_seen{0};  // nanoseconds of the last press the bare observer saw

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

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
  CRecordingWindow target(L"VlBenchTarget", L"bench");
  while (!ready) Sleep(5);

  CHookManager* hooks = CHookManager::GetInstance();
  if (!hooks->StartHook(HOOK_MODE_RUN)) {
    std::fprintf(stderr, "bench_hooks: the hook host did not start\n");
    return 1;
  }
  hooks->SetCallBackWnd(target.hwnd());
  hooks->AddListenMsg(WM_LBUTTONDOWN);
  // Until the target is known to the host (the call that names it is only posted).
  for (int i = 0; i < 50 && target.WaitFor(WM_USER_CTRL_LBUTTONDOWN, 1, 0).empty(); ++i) {
    InjectLeftClick(CLICK_MARKER_PACKAGE);
    target.WaitFor(WM_USER_CTRL_LBUTTONDOWN, 1, 200);
  }
  target.Clear();

  std::vector<double> bareUs, relayUs;
  for (size_t i = 0; i < size_t(kClicks); ++i) {
    auto injected = Clock::now();
    long long t0 = std::chrono::duration_cast<std::chrono::nanoseconds>(injected.time_since_epoch()).count();
    InjectLeftClick(CLICK_MARKER_PACKAGE);
    bool bareOk = WaitPast(g_bare_seen, t0, 1000);
    auto relayed = target.WaitFor(WM_USER_CTRL_LBUTTONDOWN, i + 1, 1000);
    if (relayed.size() != i + 1) break;  // lost in step: stop measuring
    if (bareOk) {
      bareUs.push_back((g_bare_seen - t0) / 1000.0);
      relayUs.push_back(std::chrono::duration<double, std::micro>(relayed.back().received - injected).count());
    }
    Sleep(5);
  }
  hooks->StopHook();
  delete hooks;
  stop = true;
  bare.join();

  double bareMedian = Median(bareUs), relayMedian = Median(relayUs);
  std::printf("clicks measured: %zu of %d\n", relayUs.size(), kClicks);
  std::printf("bare XInput2 observer: median %.1f us\n", bareMedian);
  std::printf("relayed 1213 at the target: median %.1f us\n", relayMedian);
  std::printf("RATIO hook_click_relay %.2f goal 2\n", bareMedian > 0 ? relayMedian / bareMedian : 0.0);
  return 0;
}
