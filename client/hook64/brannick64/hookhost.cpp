#include "client/hook64/brannick64/hookhost.h"

#include <dlfcn.h>

#include "client/hook/hookmessages.h"
#include "client/hook64/brannick64/hostlog.h"
#include "platform/base/systime.h"
#include "platform/input/hooks.h"

namespace {

// How long a stop waits for the hook thread (closing its window every 50 ms).
constexpr int kStopSteps = 40;
// How long a begin waits for the hook thread to set its hooks.
constexpr int kInstallWaitMs = 3000;

CHookHost* g_host = nullptr;  // for the relay window procedure

LRESULT RelayWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  if (g_host && g_host->Relay(message, wParam)) return 0;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* LibraryOf(int mode) {
  switch (mode) {
    case HOOK_MODE_RECORD: return "Pardrel64.so";
    case HOOK_MODE_SPY: return "Quenlet64.so";
    case HOOK_MODE_RUN: return "Mosset64.so";
    default: return nullptr;
  }
}

}  // namespace

CHookHost::CHookHost(std::string libraryFolder) : folder_(std::move(libraryFolder)) { g_host = this; }

bool CHookHost::IsListened(UINT message) const {
  for (const auto& slot : filter_)
    if (slot.load() == message) return true;
  return false;
}

void CHookHost::SetTarget(WPARAM target) { target_ = uint32_t(target); }

void CHookHost::AddListen(UINT message) {
  if (message == 0 || IsListened(message)) return;
  for (auto& slot : filter_) {
    if (slot.load() == 0) {
      slot = message;
      return;
    }
  }
  // All slots taken: the number is dropped.
}

BOOL CHookHost::Relay(UINT message, WPARAM wParam) {
  UINT sent = 0;
  WPARAM data = 0;
  switch (message) {
    case WM_MOUSEMOVE: sent = WM_USER_HOOK_MOUSEMOVE; break;
    case WM_LBUTTONDOWN:
      sent = WM_USER_CTRL_LBUTTONDOWN;
      data = wParam;
      break;
    case WM_LBUTTONUP:
      sent = WM_USER_HOOK_LBUTTONUP;
      data = wParam;
      break;
    case WM_RBUTTONUP: sent = WM_USER_HOOK_RBUTTONUP; break;
    case WM_USER_RUN_STOP:
    case WM_USER_RUN_SUSPEND:
    case WM_USER_RUN_RESUME:
    case WM_USER_CTRL_LBUTTONDOWN:
    case WM_USER_CTRL_LBUTTONUP: sent = message; break;
    default: return FALSE;
  }
  if (!IsListened(message)) return FALSE;  // left to the default procedure
  switch (message) {
    case WM_LBUTTONUP: HOST_LOG("WM_LBUTTONUP"); break;
    case WM_RBUTTONUP: HOST_LOG("WM_RBUTTONUP"); break;
    case WM_USER_CTRL_LBUTTONDOWN: HOST_LOG("WM_USER_CTRL_LBUTTONDOWN"); break;
    case WM_USER_CTRL_LBUTTONUP: HOST_LOG("WM_USER_CTRL_LBUTTONUP"); break;
  }
  // Only to the window the caller named; a post to a window that is gone fails, so a
  // press for a missing target is dropped.
  HWND target = Target();
  if (target) PostMessage(target, sent, data, 0);
  return TRUE;
}

HRESULT CHookHost::Begin(int mode) {
  HOST_LOG_ENTER();
  // A second begin replaces the hooks of the first.
  if (thread_.joinable()) Stop();
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RelayWindowProc;
    wc.lpszClassName = SPY_HOOK_CLASS;
    if (!RegisterClass(&wc) && GetLastError() != DWORD(ERROR_CLASS_ALREADY_EXISTS)) {
      HOST_LOG("CreateHookThread RegisterClass failed");
      HOST_LOG("Creating hook spy thread failed");
      return E_FAIL;
    }
    registered = true;
  }
  mode_ = mode;
  install_result_ = kInstallPending;
  thread_done_ = false;
  try {
    thread_ = std::thread([this] { HookMain(); });
  } catch (...) {
    thread_done_ = true;
    HOST_LOG("CreateHookThread failed");
    HOST_LOG("Creating hook spy thread failed");
    return E_FAIL;
  }
  HOST_LOG("CreateHookThread succeed.");
  // The answer tells whether the hooks are in: a caller that goes on to inject input
  // right away sees it hooked, and one whose hooks could not be set hears of it.
  for (int waited = 0; waited < kInstallWaitMs && install_result_ == kInstallPending; waited += 5) Sleep(5);
  return install_result_ == kInstallFailed ? E_FAIL : 0;
}

bool CHookHost::Stop() {
  if (!thread_.joinable()) return true;
  for (int step = 0; step < kStopSteps && !thread_done_; ++step) {
    if (HWND relay = relay_.load()) PostMessage(relay, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 50 && !thread_done_; waited += 5) Sleep(5);
  }
  if (thread_done_) {
    thread_.join();
    return true;
  }
  HOST_LOG("Hook thread did not end.");
  thread_.detach();
  return false;
}

void CHookHost::HookMain() {
  HOST_LOG_ENTER();
  HWND relay =
      CreateWindow(SPY_HOOK_CLASS, SPY_HOOK_TITLE, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!relay) {
    HOST_LOG("CreateWindow Failed.");
    install_result_ = kInstallFailed;
    thread_done_ = true;
    return;
  }
  relay_ = relay;
  HOST_LOG_ENTER();
  const bool installed = InstallHooks();
  install_result_ = installed ? kInstallDone : kInstallFailed;
  if (!installed) {
    HOST_LOG("Loading hook failed");
    RemoveHooks();
    DestroyWindow(relay);
    relay_ = nullptr;
    thread_done_ = true;
    return;
  }
  MSG msg;
  while (IsWindow(relay) && GetMessage(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_CLOSE) break;
    // What the hook library posts goes straight to the relay: the window layer's
    // handling of mouse messages on their way to a window procedure costs time here.
    if (msg.hwnd == relay && Relay(msg.message, msg.wParam)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  RemoveHooks();
  if (IsWindow(relay)) DestroyWindow(relay);
  relay_ = nullptr;
  thread_done_ = true;
}

BOOL CHookHost::InstallHooks() {
  HOST_LOG_ENTER();
  const int mode = mode_;
  const char* name = LibraryOf(mode);
  if (!name) return TRUE;  // another mode installs nothing
  HOST_LOG(std::string("LoadLibrary ") + name);
  library_ = dlopen((folder_ + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library_) {
    HOST_LOG(mode == HOOK_MODE_SPY ? "LoadLibrary Failed" : "LoadLibrary Failed.");
    return FALSE;
  }
  auto mouse = reinterpret_cast<HOOKPROC>(dlsym(library_, "SpyMouseProc"));
  mouse_hook_ = mouse ? SetWindowsHookEx(WH_MOUSE_LL, mouse, library_, 0) : nullptr;
  if (!mouse_hook_) {
    HOST_LOG(mode == HOOK_MODE_SPY ? "SetWindowsHookEx WH_MOUSE_LL Failed." : "SetWindowsHookEx Failed.");
    return FALSE;
  }
  // A keyboard procedure is taken in every mode where the library has one (the spy
  // library's Ctrl key, the run library's hot keys); a library without one only hooks
  // the mouse.
  auto keyboard = reinterpret_cast<HOOKPROC>(dlsym(library_, "SpyKeyBoardProc"));
  if (keyboard) {
    keyboard_hook_ = SetWindowsHookEx(WH_KEYBOARD_LL, keyboard, library_, 0);
    if (!keyboard_hook_) {
      HOST_LOG("SetWindowsHookEx WH_KEYBOARD_LL Failed.");
      return FALSE;
    }
  } else if (mode == HOOK_MODE_SPY) {
    HOST_LOG("SpyKeyBoardProc not found; the mouse hook goes on alone.");
  }
  return TRUE;
}

void CHookHost::RemoveHooks() {
  HOST_LOG_ENTER();
  if (keyboard_hook_) UnhookWindowsHookEx(static_cast<HHOOK>(keyboard_hook_));
  if (mouse_hook_) UnhookWindowsHookEx(static_cast<HHOOK>(mouse_hook_));
  keyboard_hook_ = mouse_hook_ = nullptr;
  if (library_ && dlclose(library_) != 0) HOST_LOG("FreeLibrary Failed.");
  library_ = nullptr;
}
