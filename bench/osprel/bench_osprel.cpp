// The Windows object server's cost over the messages it needs: the 67 attributes of a
// list box of 1,000 items in another process, through IStandardWindows, against the bare
// cross-process sends those answers take (the count, one per item text, the selection and
// the text). The two alternate in one run; the medians are compared. The last line is
// "RATIO osprel_listbox_attrs <measured> goal 1.5".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/win/osprel/istandardwindows.h"
#include "platform/com/bstr.h"
#include "platform/com/loader.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/user/commctrl.h"
#include "platform/user/testing/private_runtime_dir.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kRounds = 15;
constexpr int kItems = 1000;

const wchar_t* const kAttributes[] = {L"abs_x",
                                      L"abs_y",
                                      L"Class_Name",
                                      L"enabled",
                                      L"focused",
                                      L"foreground",
                                      L"hasborder",
                                      L"hascaption",
                                      L"hashscroll",
                                      L"hassizebox",
                                      L"hassystemmenu",
                                      L"hasvscroll",
                                      L"height",
                                      L"hscrollpagesize",
                                      L"hscrollposition",
                                      L"hwnd",
                                      L"index",
                                      L"is child window",
                                      L"is owned window",
                                      L"ismdichildwindow",
                                      L"ispopupwindow",
                                      L"istoolwindow",
                                      L"leftscrollbar",
                                      L"location",
                                      L"maxhscrollpos",
                                      L"maximizable",
                                      L"maximized",
                                      L"maxvscrollpos",
                                      L"minhscrollpos",
                                      L"minimizable",
                                      L"minimized",
                                      L"minvscrollpos",
                                      L"nativeclass",
                                      L"regexpwndclass",
                                      L"regexpwndtitle",
                                      L"rightaligned",
                                      L"righttoleftlayout",
                                      L"righttoleftreading",
                                      L"TestObjGenType",
                                      L"TestObjName",
                                      L"text",
                                      L"topmost",
                                      L"visible",
                                      L"vscrollpagesize",
                                      L"vscrollposition",
                                      L"width",
                                      L"window id",
                                      L"windowextendedstyle",
                                      L"windowstyle",
                                      L"x",
                                      L"y",
                                      L"attached_text",
                                      L"checked",
                                      L"date",
                                      L"time",
                                      L"all_items",
                                      L"items_count",
                                      L"selection",
                                      L"column",
                                      L"line",
                                      L"maxscrollpos",
                                      L"minscrollpos",
                                      L"scrollpagesize",
                                      L"scrollposition",
                                      L"position",
                                      L"menuobjtype",
                                      L"menuvalue"};
static_assert(sizeof(kAttributes) / sizeof(kAttributes[0]) == 67, "every attribute once");

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MillisecondsOf(void (*run)(HWND, IStandardWindows*), HWND list, IStandardWindows* windows) {
  auto start = std::chrono::steady_clock::now();
  run(list, windows);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void ThroughServer(HWND list, IStandardWindows* windows) {
  for (const wchar_t* name : kAttributes) {
    BSTR n = SysAllocString(name), value = nullptr;
    windows->GetObjectAttr(HandleToLong(list), n, &value);
    SysFreeString(value);
    SysFreeString(n);
  }
}

void BareSends(HWND list, IStandardWindows*) {
  DWORD_PTR count = 0, r = 0;
  SendMessageTimeout(list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &count);
  std::wstring text;
  for (DWORD_PTR i = 0; i < count; ++i) VlGetItemText(list, static_cast<int>(i), &text, 1000);
  DWORD_PTR selected = 0;
  SendMessageTimeout(list, LB_GETSELCOUNT, 0, 0, SMTO_ABORTIFHUNG, 1000, &selected);
  std::vector<int> indexes(selected + 1);
  SendMessageTimeout(list, LB_GETSELITEMS, selected, reinterpret_cast<LPARAM>(indexes.data()), SMTO_ABORTIFHUNG, 1000,
                     &r);
  for (DWORD_PTR i = 0; i < r && i < selected; ++i) VlGetItemText(list, indexes[i], &text, 1000);
  wchar_t buffer[512];
  SendMessageTimeout(list, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 1000, &r);
}

}  // namespace

int main() {
  std::unique_ptr<CPrivateDisplay> display;
  const char* current = std::getenv("DISPLAY");
  if (!current || !*current) {
    display = std::make_unique<CPrivateDisplay>();
    if (!display->ok()) {
      std::fprintf(stderr, "bench_osprel: no display and no Xvfb\n");
      return 1;
    }
  }
  CPrivateRuntimeDir runtime("vl-bench-osprel", 500);
  CFixture fixture(VL_DESKTOP_FIXTURE);
  if (!fixture.Expect("ready", 20000)) {
    std::fprintf(stderr, "bench_osprel: the fixture did not start\n");
    return 1;
  }
  HWND dialog = nullptr;
  for (int i = 0; i < 100 && !dialog; ++i, Sleep(50)) dialog = FindWindow(L"#32770", L"Fixture dialog");
  HWND list = FindWindowEx(FindWindowEx(dialog, nullptr, L"#32770", nullptr), nullptr, L"ListBox", nullptr);
  if (!list) {
    std::fprintf(stderr, "bench_osprel: no list box\n");
    return 1;
  }
  DWORD_PTR r = 0;
  for (int i = 5; i < kItems; ++i) {
    std::wstring item = L"第" + std::to_wstring(i) + L"项 item";
    SendMessageTimeout(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()), SMTO_ABORTIFHUNG, 1000, &r);
  }
  for (int i : {1, 3, 500, 999}) SendMessageTimeout(list, LB_SETSEL, TRUE, i, SMTO_ABORTIFHUNG, 1000, &r);

  HMODULE module = LoadLibrary(OSPREL_SO);
  auto get = module ? GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(module, "DllGetClassObject") : nullptr;
  IClassFactory* factory = nullptr;
  IStandardWindows* windows = nullptr;
  if (!get || FAILED(get(CLSID_StandardWindows, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
      FAILED(factory->CreateInstance(nullptr, IID_IStandardWindows, reinterpret_cast<void**>(&windows)))) {
    std::fprintf(stderr, "bench_osprel: no StandardWindows object\n");
    return 1;
  }
  factory->Release();

  std::vector<double> server, bare;
  for (int i = 0; i < kRounds; ++i) {
    server.push_back(MillisecondsOf(&ThroughServer, list, windows));
    bare.push_back(MillisecondsOf(&BareSends, list, windows));
  }
  windows->Release();
  double s = Median(server), b = Median(bare);
  std::printf("67 attributes through IStandardWindows: median %.2f ms\n", s);
  std::printf("bare sends they need:                  median %.2f ms\n", b);
  std::printf("RATIO osprel_listbox_attrs %.2f goal 1.5\n", s / b);
  return 0;
}
