#pragma once
// What the recorded-click benchmarks share: one XTest click on the button of the recording
// fixture in headed Chromium with the extension, measured from the press until its step
// (1182: object XML, both JPEGs in cache/, step text) reaches a bench window, against the
// bare work the step cannot do without: the element at the same point by
// GetElementInfoByPos through SendJson, a screenshot, the element's rectangle saved as the
// two JPEGs, and one PostMessage to the window. Runs alternate; medians of 15. The extension
// spaces the tab's captures (at most two a second): each run starts after that spacing has
// passed, unmeasured, so neither road waits for the other's capture; the press and the
// release follow each other at once. A benchmark brings only its recorder: how it is made to
// report to the bench window, begun and ended. On a display of its own; holds the bridge
// port. The program lies in a folder of its own, which becomes the recording installation.
//
// Needs VL_STAGE_DIR and VL_SOURCE_DIR defined, and the recorder and bridge libraries built.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/cxml/xml.h"
#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/lumbrel/record/tests/recordinstall.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/user/winuser.h"

namespace record_click {

using Clock = std::chrono::steady_clock;

const int kRuns = 15;
const UINT kBarePosted = WM_APP + 7;
// Longer than the extension's spacing of the tab's captures (520 ms).
const int kCaptureSpacingMs = 600;

// What reached the bench window.
struct Heard {
  bool ready = false;
  bool failed = false;
  int steps = 0;
  std::wstring xml, text;
  Clock::time_point stepAt, postedAt;
  bool posted = false;
};
inline Heard g_heard;

inline LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RECORD_STEP:
      g_heard.stepAt = Clock::now();
      ++g_heard.steps;
      g_heard.xml = wParam ? reinterpret_cast<const wchar_t*>(wParam) : L"";
      g_heard.text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      return 0;
    case WM_ENV_READY: g_heard.ready = true; return 0;
    case WM_RECORD_CONNECT_FAILED: g_heard.failed = true; return 0;
    case kBarePosted:
      g_heard.postedAt = Clock::now();
      g_heard.posted = true;
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

inline HWND MakeWindow(const wchar_t* windowClass, const wchar_t* title) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = BenchProc;
  wc.lpszClassName = windowClass;
  RegisterClass(&wc);
  return CreateWindow(windowClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Handles this thread's messages (the recorder's sends among them) for `ms` milliseconds.
inline void Pump(int ms) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  do {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (ms > 0) usleep(500);
  } while (Clock::now() < end);
}

inline bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    Pump(1);
  }
  return true;
}

inline double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// This program's folder as the installation, recording from the fixture page.
inline std::string PrepareInstallation(const std::string& url) {
  namespace fs = std::filesystem;
  const fs::path folder = ThisModuleFolder();
  const std::string profile = PrepareRecordInstallation(folder, "ERROR");
  std::ofstream(folder / "Config" / "Record.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"0\"><webedit click_record=\"0\"/>"
         "<current_url url=\""
      << url << "\"/><history/></web></root>";
  return profile;
}

inline std::wstring ObjectAttribute(const std::wstring& xml, const wchar_t* name) {
  CXml doc;
  if (!doc.LoadXml(xml)) return L"";
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  std::wstring value;
  if (objects->GetCount()) objects->GetItem(objects->GetCount() - 1)->_GetAttribute(name, &value);
  return value;
}

// The step is whole: XML, both pictures in cache/, step text. The pictures go afterwards.
inline bool StepComplete(const std::wstring& xml, const std::wstring& text) {
  namespace fs = std::filesystem;
  const std::string cache = WideToUtf8(CWebCapture::CacheFolder()) + "/";
  const std::string object = WideToUtf8(ObjectAttribute(xml, L"ObjImage"));
  const std::string bg = WideToUtf8(ObjectAttribute(xml, L"BgImage"));
  const bool whole =
      !text.empty() && !object.empty() && !bg.empty() && fs::exists(cache + object) && fs::exists(cache + bg);
  std::error_code ignored;
  if (!object.empty()) fs::remove(cache + object, ignored);
  if (!bg.empty()) fs::remove(cache + bg, ignored);
  return whole;
}

// The fixture's button: where to press it, its rectangle in the screenshot's device
// pixels, and the bare road's question for the element at that point.
struct Target {
  POINT screen{};
  RECT device{};
  CComBSTR byPos;
};

inline bool FindButton(CCalvorManager* bridge, Target* target) {
  POINT origin{};
  RECT css{};
  ChromeViewportInfo viewport;
  const std::wstring button = L"\"//button[@id='count']\"";
  if (!calvor_testkit::WaitForTabTitle(bridge, L"recording fixture", Pump) ||
      !calvor_testkit::MeasureViewportOrigin(bridge, &origin, Pump) ||
      !CChromeCommon::GetElementRect(bridge, button, &css) || !CChromeCommon::GetViewportInfo(bridge, &viewport))
    return false;
  const LONG cssX = (css.left + css.right) / 2, cssY = (css.top + css.bottom) / 2;
  const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
  target->screen = POINT{origin.x + cssX, origin.y + cssY};
  target->device = {LONG(css.left * ratio), LONG(css.top * ratio), LONG(css.right * ratio), LONG(css.bottom * ratio)};
  Json::Value args;
  args["posX"] = Json::Int(cssX);
  args["posY"] = Json::Int(cssY);
  args["attrs"] = Json::Value(Json::arrayValue);
  Json::Value call;
  call["call"] = "GetElementInfoByPos";
  call["args"] = args;
  target->byPos = CComBSTR(Utf8ToWide(WriteJsonText(call)).c_str());
  return true;
}

// One recorded click: from the press to its step.
inline bool RecordOnce(const Target& target, double* ms) {
  calvor_testkit::MovePointerTo(target.screen.x, target.screen.y);
  Pump(kCaptureSpacingMs);  // not measured
  const int before = g_heard.steps;
  const auto start = Clock::now();
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  if (!PumpUntil([&] { return g_heard.steps > before; }, 20000)) return false;
  *ms = Ms(start, g_heard.stepAt);
  return StepComplete(g_heard.xml, g_heard.text);
}

// The bare work at the same point.
inline bool BareOnce(CCalvorManager* bridge, HWND bench, const Target& target, double* ms) {
  Pump(kCaptureSpacingMs);  // not measured
  g_heard.posted = false;
  const auto start = Clock::now();
  CComBSTR reply;
  ICalvorCom* object = bridge->GetBridgeObject();
  if (!object || FAILED(object->SendJson(target.byPos, &reply))) return false;
  std::string shot;
  std::wstring objectImage, bgImage;
  if (!CChromeCommon::GetChromeBg(bridge, &shot) || !SaveChromeCaptures(shot, target.device, &objectImage, &bgImage))
    return false;
  PostMessage(bench, kBarePosted, 0, 0);
  if (!PumpUntil([] { return g_heard.posted; }, 5000)) return false;
  *ms = Ms(start, g_heard.postedAt);
  DeleteCapture(objectImage);
  DeleteCapture(bgImage);
  return true;
}

// How a benchmark's recorder is had: `begin` makes it report to the bench window and
// begins recording (false when it cannot); `end` ends the recording and lets it go.
struct Recorder {
  const char* program;         // names what went wrong on stderr
  const wchar_t* windowClass;  // of the bench window
  std::function<bool(HWND bench)> begin;
  std::function<void()> end;
};

// Alternates the two roads once the recorder is ready, and prints their medians and
// `RATIO <ratioName> <measured> goal <goal>`. 0 when measured; else 1, told on stderr.
inline int MeasureRuns(const char* program, HWND bench, const char* ratioName, const char* goal) {
  CCalvorManager* bridge = CCalvorManager::GetInstance();
  Target target;
  if (!FindButton(bridge, &target)) {
    std::fprintf(stderr, "%s: the page or its button cannot be found\n", program);
    return 1;
  }
  std::vector<double> recorded, bare;
  double ms = 0;
  bool ok = RecordOnce(target, &ms) && BareOnce(bridge, bench, target, &ms);  // warm-up
  for (int i = 0; ok && i < kRuns; ++i) {
    ok = RecordOnce(target, &ms);
    if (ok) recorded.push_back(ms);
    ok = ok && BareOnce(bridge, bench, target, &ms);
    if (ok) bare.push_back(ms);
  }
  if (!ok) {
    std::fprintf(stderr, "%s: run %zu failed (last step \"%s\")\n", program, recorded.size(),
                 WideToUtf8(g_heard.text).c_str());
    return 1;
  }
  const double r = Median(recorded), b = Median(bare);
  std::printf(
      "%s: recorded click to its step %.1f ms, bare captures and post %.1f ms "
      "(medians of %d; capture spacing waited out before each run)\n",
      ratioName, r, b, kRuns);
  std::printf("RATIO %s %.2f goal %s\n", ratioName, b > 0 ? r / b : 0.0, goal);
  return 0;
}

// The whole benchmark around `recorder`: display, bridge port, fixture server, installation,
// the bench window and the IDE's (the hook host runs while that exists), the runs, and the
// browser ended afterwards.
inline int MeasureRecordedClick(const Recorder& recorder, const char* ratioName, const char* goal) {
  // XTest clicks must land where they are aimed: always a display of our own.
  CPrivateDisplay display;
  if (!display.ok()) {
    std::fprintf(stderr, "%s: no private display\n", recorder.program);
    return 1;
  }
  calvor_testkit::BridgePortLock lock;
  calvor_testkit::FixtureHttpServer http(VL_SOURCE_DIR "/client/web/tindral/tests/fixtures");
  const std::string profile = PrepareInstallation(http.Url("/record.html"));

  HWND ide = MakeWindow(L"XTPMainFrame", L"Vantrel");
  HWND bench = MakeWindow(recorder.windowClass, L"bench");
  int status = 1;
  if (!recorder.begin(bench) || !PumpUntil([] { return g_heard.ready || g_heard.failed; }, 90000) || g_heard.failed)
    std::fprintf(stderr, "%s: the recorder did not get ready\n", recorder.program);
  else
    status = MeasureRuns(recorder.program, bench, ratioName, goal);
  recorder.end();
  DestroyWindow(bench);
  DestroyWindow(ide);
  calvor_testkit::KillChromiumOfProfile(profile);
  return status;
}

}  // namespace record_click
