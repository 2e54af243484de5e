// The desktop finder's cost: a WinButton("nativeclass:=Button", "text:=Item 437") among 500
// buttons of another process's window, through CObjectFinder::GetOsprel (the window, then
// the button among its descendants, every attribute asked of the Windows object server),
// against a bare EnumChildWindows + GetClassName + GetWindowText loop over the same window.
// The two alternate in one run; the medians are compared. The last line is
// "RATIO mestrel_find <measured> goal 2".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/find/objectfinder.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "client/win/mestrel/testing/described_data.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kRounds = 15;
const MestrelKind kWindow = {L"Window", true, VLE_NO_WINDOW_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};
const MestrelKind kButton = {L"WinButton", false, VLE_CONTROL_NOT_IN_LIBRARY, VLE_OBJECT_NOT_FOUND};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <class F>
double MillisecondsOf(F run) {
  auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct BareSearch {
  HWND found = nullptr;
};

BOOL BareVisit(HWND wnd, LPARAM param) {
  wchar_t name[64], text[64];
  GetClassName(wnd, name, 64);
  if (std::wstring(name) != L"Button") return TRUE;
  GetWindowText(wnd, text, 64);
  if (std::wstring(text) != L"Item 437") return TRUE;
  reinterpret_cast<BareSearch*>(param)->found = wnd;
  return FALSE;
}

}  // namespace

int main() {
  std::unique_ptr<CPrivateDisplay> display;
  const char* current = std::getenv("DISPLAY");
  if (!current || !*current) {
    display = std::make_unique<CPrivateDisplay>();
    if (!display->ok()) {
      std::fprintf(stderr, "bench_mestrel: no display and no Xvfb\n");
      return 1;
    }
  }
  CPrivateRuntimeDir runtime("vl-bench-mestrel", 500);
  CFixture buttons(VL_BENCH_BUTTONS);
  if (!buttons.Expect("ready", 20000)) {
    std::fprintf(stderr, "bench_mestrel: the buttons window did not start\n");
    return 1;
  }
  HWND frame = nullptr;
  for (int i = 0; i < 100 && !frame; ++i, usleep(50 * 1000)) frame = FindWindow(nullptr, L"Bench buttons");
  auto window = DescribedData(kWindow, nullptr, {L"regexpwndtitle:=Bench buttons"});
  auto button = DescribedData(kButton, window, {L"nativeclass:=Button", L"text:=Item 437"});

  HWND viaFinder = nullptr;
  BareSearch bare;
  std::vector<double> finder, loop;
  for (int i = 0; i < kRounds; ++i) {
    finder.push_back(MillisecondsOf([&] { CObjectFinder::GetOsprel(button.get(), &viaFinder); }));
    loop.push_back(MillisecondsOf([&] {
      bare.found = nullptr;
      EnumChildWindows(frame, BareVisit, reinterpret_cast<LPARAM>(&bare));
    }));
  }
  if (!viaFinder || viaFinder != bare.found) {
    std::fprintf(stderr, "bench_mestrel: the two searches disagree (%p, %p)\n", static_cast<void*>(viaFinder),
                 static_cast<void*>(bare.found));
    return 1;
  }
  double f = Median(finder), b = Median(loop);
  std::printf("WinButton among 500 through GetOsprel: median %.2f ms\n", f);
  std::printf("bare enumeration loop:                 median %.2f ms\n", b);
  std::printf("RATIO mestrel_find %.2f goal 2\n", f / b);
  return 0;
}
