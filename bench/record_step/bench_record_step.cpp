// One recorded Chrome click against the work it cannot do without. Recorder road: the real
// recorder (Tindral.so beside this program, started by CRecordManager) reports to a bench
// window; an XTest click on a button of headed Chromium with the extension, until its step
// (1182: object XML, both JPEGs in cache/, step text) reaches the window. Bare road: the
// element at the same point by GetElementInfoByPos through SendJson, a CreateScreenshot,
// the element's rectangle saved as the two JPEGs, and one PostMessage to the window.
// Runs alternate; medians of 15. The extension spaces the tab's captures (at most two a
// second): each run starts after that spacing has passed, unmeasured, so neither road
// waits for the other's capture; the press and the release follow each other at once.
// On a display of its own; holds the bridge port.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/benchutil.h"
#include "client/common/cxml/xml.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/calvor/icalvorcom.h"
#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "client/web/lumbrel/record/recordmanager.h"
#include "client/web/lumbrel/record/tests/recordinstall.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/user/winuser.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const int kRuns = 15;
const UINT kBarePosted = WM_APP + 7;
// Longer than the extension's spacing of the tab's captures (520 ms).
const int kCaptureSpacingMs = 600;

struct Heard {
  bool ready = false;
  bool failed = false;
  int steps = 0;
  std::wstring xml, text;
  Clock::time_point stepAt, postedAt;
  bool posted = false;
} g_heard;

LRESULT BenchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RECORD_STEP:
      g_heard.stepAt = Clock::now();
      ++g_heard.steps;
      g_heard.xml = wParam ? reinterpret_cast<const wchar_t*>(wParam) : L"";
      g_heard.text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
      return 0;
    case WM_ENV_READY:
      g_heard.ready = true;
      return 0;
    case WM_RECORD_CONNECT_FAILED:
      g_heard.failed = true;
      return 0;
    case kBarePosted:
      g_heard.postedAt = Clock::now();
      g_heard.posted = true;
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(const wchar_t* windowClass, const wchar_t* title) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = BenchProc;
  wc.lpszClassName = windowClass;
  RegisterClass(&wc);
  return CreateWindow(windowClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Handles this thread's messages (the recorder's sends among them) for `ms` milliseconds.
void Pump(int ms) {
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

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    Pump(1);
  }
  return true;
}

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// This program's folder as the installation, recording from the fixture page.
std::string PrepareInstallation(const std::string& url) {
  const fs::path folder = ThisModuleFolder();
  const std::string profile = PrepareRecordInstallation(folder, "ERROR");
  std::ofstream(folder / "Config" / "Record.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><web record_on_any=\"0\"><webedit click_record=\"0\"/>"
         "<current_url url=\""
      << url << "\"/><history/></web></root>";
  return profile;
}

std::wstring ObjectAttribute(const std::wstring& xml, const wchar_t* name) {
  CXml doc;
  if (!doc.LoadXml(xml)) return L"";
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  std::wstring value;
  if (objects->GetCount()) objects->GetItem(objects->GetCount() - 1)->_GetAttribute(name, &value);
  return value;
}

// The step is whole: XML, both pictures in cache/, step text. The pictures go afterwards.
bool StepComplete(const std::wstring& xml, const std::wstring& text) {
  const std::string cache = WideToUtf8(StepCacheFolder()) + "/";
  const std::string object = WideToUtf8(ObjectAttribute(xml, L"ObjImage"));
  const std::string bg = WideToUtf8(ObjectAttribute(xml, L"BgImage"));
  const bool whole = !text.empty() && !object.empty() && !bg.empty() && fs::exists(cache + object) &&
                     fs::exists(cache + bg);
  std::error_code ignored;
  if (!object.empty()) fs::remove(cache + object, ignored);
  if (!bg.empty()) fs::remove(cache + bg, ignored);
  return whole;
}

}  // namespace

int main() {
  // XTest clicks must land where they are aimed: always a display of our own.
  CPrivateDisplay display;
  if (!display.ok()) {
    std::fprintf(stderr, "bench_record_step: no private display\n");
    return 1;
  }
  calvor_testkit::BridgePortLock lock;
  calvor_testkit::FixtureHttpServer http(VL_SOURCE_DIR "/client/web/tindral/tests/fixtures");
  const std::string profile = PrepareInstallation(http.Url("/record.html"));

  HWND ide = MakeWindow(L"XTPMainFrame", L"Vantrel");  // the hook host runs while it exists
  HWND bench = MakeWindow(L"BenchRecordStep", L"bench");
  CRecordManager* recorder = CRecordManager::GetInstance();
  recorder->SetOwner(bench);
  int status = 1;
  if (!recorder->StartTindral() || !PumpUntil([] { return g_heard.ready || g_heard.failed; }, 90000) ||
      g_heard.failed) {
    std::fprintf(stderr, "bench_record_step: the recorder did not get ready\n");
  } else {
    CCalvorManager* bridge = CCalvorManager::GetInstance();
    POINT origin{};
    RECT css{};
    ChromeViewportInfo viewport;
    const std::wstring button = L"\"//button[@id='count']\"";
    if (!calvor_testkit::WaitForTabTitle(bridge, L"recording fixture", Pump) ||
        !calvor_testkit::MeasureViewportOrigin(bridge, &origin, Pump) ||
        !CChromeCommon::GetElementRect(bridge, button, &css) || !CChromeCommon::GetViewportInfo(bridge, &viewport)) {
      std::fprintf(stderr, "bench_record_step: the page or its button cannot be found\n");
    } else {
      const LONG cssX = (css.left + css.right) / 2, cssY = (css.top + css.bottom) / 2;
      const double ratio = viewport.devicePixelRatio > 0 ? viewport.devicePixelRatio : 1;
      const RECT device = {LONG(css.left * ratio), LONG(css.top * ratio), LONG(css.right * ratio),
                           LONG(css.bottom * ratio)};
      Json::Value args;
      args["posX"] = Json::Int(cssX);
      args["posY"] = Json::Int(cssY);
      args["attrs"] = Json::Value(Json::arrayValue);
      Json::Value call;
      call["call"] = "GetElementInfoByPos";
      call["args"] = args;
      const CComBSTR byPos(Utf8ToWide(WriteJsonText(call)).c_str());

      // One recorded click: from the press to its step.
      auto recordOnce = [&](double* ms) {
        calvor_testkit::MovePointerTo(origin.x + cssX, origin.y + cssY);
        Pump(kCaptureSpacingMs);  // not measured
        const int before = g_heard.steps;
        const auto start = Clock::now();
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        if (!PumpUntil([&] { return g_heard.steps > before; }, 20000)) return false;
        *ms = Ms(start, g_heard.stepAt);
        return StepComplete(g_heard.xml, g_heard.text);
      };
      // The bare work at the same point.
      auto bareOnce = [&](double* ms) {
        Pump(kCaptureSpacingMs);  // not measured
        g_heard.posted = false;
        const auto start = Clock::now();
        CComBSTR reply;
        ICalvorCom* object = bridge->GetBridgeObject();
        if (!object || FAILED(object->SendJson(byPos, &reply))) return false;
        std::string shot;
        std::wstring objectImage, bgImage;
        if (!CChromeCommon::GetChromeBg(bridge, &shot) || !SaveChromeCaptures(shot, device, &objectImage, &bgImage))
          return false;
        PostMessage(bench, kBarePosted, 0, 0);
        if (!PumpUntil([] { return g_heard.posted; }, 5000)) return false;
        *ms = Ms(start, g_heard.postedAt);
        DeleteCapture(objectImage);
        DeleteCapture(bgImage);
        return true;
      };

      std::vector<double> recorded, bare;
      double ms = 0;
      bool ok = recordOnce(&ms) && bareOnce(&ms);  // warm-up
      for (int i = 0; ok && i < kRuns; ++i) {
        ok = recordOnce(&ms);
        if (ok) recorded.push_back(ms);
        ok = ok && bareOnce(&ms);
        if (ok) bare.push_back(ms);
      }
      if (!ok) {
        std::fprintf(stderr, "bench_record_step: run %zu failed (last step \"%s\")\n", recorded.size(),
                     WideToUtf8(g_heard.text).c_str());
      } else {
        const double r = Median(recorded), b = Median(bare);
        std::printf("record_step: recorded click to its step %.1f ms, bare captures and post %.1f ms "
                    "(medians of %d; capture spacing waited out before each run)\n",
                    r, b, kRuns);
        std::printf("RATIO record_step %.2f goal 2\n", b > 0 ? r / b : 0.0);
        status = 0;
      }
    }
  }
  recorder->StopRecord();
  Pump(300);
  CRecordManager::FreeInstance();
  DestroyWindow(bench);
  DestroyWindow(ide);
  calvor_testkit::KillChromiumOfProfile(profile);
  return status;
}
