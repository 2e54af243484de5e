#pragma once
// What the headed recorder tests share: the callback window that collects what the
// recorder tells the plug-in, pumping this thread while waiting, typing by XTest, and
// reading a step's object XML; the recorder made through its library's class factory.
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/tindral/itindralcom.h"
#include "client/web/tindral/tindralmessages.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"
#include "platform/xml/xml_dom.h"

namespace recorder_testkit {

using std::chrono::milliseconds;
using std::chrono::seconds;

struct Step {
  std::wstring xml;
  std::wstring text;
};

// What the recorder told the callback window.
struct Received {
  std::vector<std::wstring> statuses;
  std::vector<Step> steps;
  int ready = 0;
  int failed = 0;
};
inline Received g_received;

inline LRESULT CallbackProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_RECORD_STATUS: g_received.statuses.push_back(reinterpret_cast<const wchar_t*>(lParam)); return 0;
    case WM_RECORD_STEP:
      g_received.steps.push_back({reinterpret_cast<const wchar_t*>(wParam), reinterpret_cast<const wchar_t*>(lParam)});
      return 0;
    case WM_ENV_READY: ++g_received.ready; return 0;
    case WM_RECORD_CONNECT_FAILED: ++g_received.failed; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Dispatches this thread's messages until `done` or the limit.
inline bool PumpUntil(const std::function<bool()>& done, milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(20));
  }
}

inline void Pump(milliseconds period) {
  PumpUntil([] { return false; }, period);
}

// The test pumps this thread's messages while it waits.
inline void PumpFor(int ms) { Pump(milliseconds(ms)); }

inline void ClickAt(int x, int y) { calvor_testkit::PressAt(x, y, PumpFor); }

inline void TypeKey(BYTE vk) {
  keybd_event(vk, 0, 0, 0);
  keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
}

inline void TypeText(const std::string& text) {
  for (char c : text) TypeKey(static_cast<BYTE>(std::toupper(static_cast<unsigned char>(c))));
}

inline std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

// The classes of a step's Object chain, outermost first.
inline std::vector<std::wstring> ObjectClasses(const std::wstring& xml) {
  std::vector<std::wstring> classes;
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(xml, &document))) return classes;
  XmlNodeList objects = document.AsNode().SelectNodes(L"//Object");
  for (long i = 0; i < objects.Length(); ++i) classes.push_back(Attribute(objects.Item(i), L"class"));
  return classes;
}

inline std::wstring LastObjectAttribute(const std::wstring& xml, const wchar_t* name) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(xml, &document))) return L"";
  XmlNodeList objects = document.AsNode().SelectNodes(L"//Object");
  return objects.Length() ? Attribute(objects.Item(objects.Length() - 1), name) : L"";
}

// The recorder of the library in `folder`, its callback window and the IDE's main window
// (the hook host runs only while one exists), and the recorder's hidden window.
struct RecorderWindows {
  CComPtr<ITindralCom> recorder;
  HWND callback = nullptr;
  HWND ide = nullptr;
  HWND record = nullptr;
};

inline ::testing::AssertionResult MakeRecorder(const std::filesystem::path& folder, RecorderWindows* out) {
  HMODULE module = LoadLibraryA((folder / "Tindral.so").c_str());
  if (!module) return ::testing::AssertionFailure() << GetLoaderErrorText();
  auto get_class_object = GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
  CComPtr<IClassFactory> factory;
  if (!get_class_object ||
      get_class_object(CLSID_TindralCom, IID_IClassFactory, reinterpret_cast<void**>(&factory)) != S_OK ||
      factory->CreateInstance(nullptr, IID_ITindralCom, reinterpret_cast<void**>(&out->recorder)) != S_OK)
    return ::testing::AssertionFailure() << "no recorder from the class factory";
  WNDCLASS wc = {};
  wc.lpfnWndProc = CallbackProc;
  wc.lpszClassName = L"RecorderTestCallback";
  RegisterClass(&wc);
  out->callback =
      CreateWindow(L"RecorderTestCallback", L"callback", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  WNDCLASS ide = {};
  ide.lpfnWndProc = DefWindowProc;
  ide.lpszClassName = L"XTPMainFrame";
  RegisterClass(&ide);
  out->ide = CreateWindow(L"XTPMainFrame", L"Vantrel", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  if (!out->callback || !out->ide) return ::testing::AssertionFailure() << "no test windows";
  if (out->recorder->SetCallBackHwnd(static_cast<LONG>(reinterpret_cast<intptr_t>(out->callback))) != S_OK)
    return ::testing::AssertionFailure() << "SetCallBackHwnd failed";
  LONG window = 0, again = 0;
  if (out->recorder->GetRecordHwnd(&window) != S_OK || out->recorder->GetRecordHwnd(&again) != S_OK || again != window)
    return ::testing::AssertionFailure() << "GetRecordHwnd gave no window, or another one the second time";
  out->record = reinterpret_cast<HWND>(static_cast<intptr_t>(window));
  return ::testing::AssertionSuccess();
}

// The installation beside the recorder in `folder`: the stage's files (the libraries
// that find their folder from their own file are copies), a Config of its own.
inline void InstallStage(const std::filesystem::path& folder, const char* stage, const char* event_xml) {
  namespace fs = std::filesystem;
  fs::remove_all(folder);
  for (const char* sub : {"Config", "cache", "log"}) fs::create_directories(folder / sub);
  for (const fs::directory_entry& entry : fs::directory_iterator(stage)) {
    std::string name = entry.path().filename().string();
    if (name == "Config" || name == "cache" || name == "log") continue;
    if (name == "Tindral.so" || name == "Calvor.so" || name == "ObjectIdentification.xml")
      fs::copy_file(entry.path(), folder / name);
    else
      fs::create_symlink(entry.path(), folder / name);
  }
  fs::copy_file(event_xml, folder / "Config" / "Event.xml");
}

}  // namespace recorder_testkit
