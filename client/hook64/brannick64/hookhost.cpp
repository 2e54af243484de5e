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

CHookHost::CHookHost(std::string libraryFolder) : m_folder(std::move(libraryFolder)) { g_host = this; }

bool CHookHost::IsListened(UINT message) const {
  for (const auto& slot : m_filter)
    if (slot.load() == message) return true;
  return false;
}

void CHookHost::SetTarget(WPARAM target) { m_target = uint32_t(target); }

void CHookHost::AddListen(UINT message) {
  if (message == 0 || IsListened(message)) return;
  for (auto& slot : m_filter) {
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
  if (m_thread.joinable()) Stop();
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
  m_mode = mode;
  m_installResult = kInstallPending;
  m_threadDone = false;
  try {
    m_thread = std::thread([this] { HookMain(); });
  } catch (...) {
    m_threadDone = true;
    HOST_LOG("CreateHookThread failed");
    HOST_LOG("Creating hook spy thread failed");
    return E_FAIL;
  }
  HOST_LOG("CreateHookThread succeed.");
  // The answer tells whether the hooks are in: a caller that goes on to inject input
  // right away sees it hooked, and one whose hooks could not be set hears of it.
  for (int waited = 0; waited < kInstallWaitMs && m_installResult == kInstallPending; waited += 5) Sleep(5);
  return m_installResult == kInstallFailed ? E_FAIL : 0;
}

bool CHookHost::Stop() {
  if (!m_thread.joinable()) return true;
  for (int step = 0; step < kStopSteps && !m_threadDone; ++step) {
    if (HWND relay = m_relay.load()) PostMessage(relay, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 50 && !m_threadDone; waited += 5) Sleep(5);
  }
  if (m_threadDone) {
    m_thread.join();
    return true;
  }
  HOST_LOG("Hook thread did not end.");
  m_thread.detach();
  return false;
}

void CHookHost::HookMain() {
  HOST_LOG_ENTER();
  HWND relay =
      CreateWindow(SPY_HOOK_CLASS, SPY_HOOK_TITLE, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!relay) {
    HOST_LOG("CreateWindow Failed.");
    m_installResult = kInstallFailed;
    m_threadDone = true;
    return;
  }
  m_relay = relay;
  HOST_LOG_ENTER();
  const bool installed = InstallHooks();
  m_installResult = installed ? kInstallDone : kInstallFailed;
  if (!installed) {
    HOST_LOG("Loading hook failed");
    RemoveHooks();
    DestroyWindow(relay);
    m_relay = nullptr;
    m_threadDone = true;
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
  m_relay = nullptr;
  m_threadDone = true;
}

BOOL CHookHost::InstallHooks() {
  HOST_LOG_ENTER();
  const int mode = m_mode;
  const char* name = LibraryOf(mode);
  if (!name) return TRUE;  // another mode installs nothing
  HOST_LOG(std::string("LoadLibrary ") + name);
  m_library = dlopen((m_folder + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_library) {
    HOST_LOG(mode == HOOK_MODE_SPY ? "LoadLibrary Failed" : "LoadLibrary Failed.");
    return FALSE;
  }
  auto mouse = reinterpret_cast<HOOKPROC>(dlsym(m_library, "SpyMouseProc"));
  m_mouseHook = mouse ? SetWindowsHookEx(WH_MOUSE_LL, mouse, m_library, 0) : nullptr;
  if (!m_mouseHook) {
    HOST_LOG(mode == HOOK_MODE_SPY ? "SetWindowsHookEx WH_MOUSE_LL Failed." : "SetWindowsHookEx Failed.");
    return FALSE;
  }
  // A keyboard procedure is taken in every mode where the library has one (the spy
  // library's Ctrl key, the run library's hot keys); a library without one only hooks
  // the mouse.
  auto keyboard = reinterpret_cast<HOOKPROC>(dlsym(m_library, "SpyKeyBoardProc"));
  if (keyboard) {
    m_keyboardHook = SetWindowsHookEx(WH_KEYBOARD_LL, keyboard, m_library, 0);
    if (!m_keyboardHook) {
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
  if (m_keyboardHook) UnhookWindowsHookEx(static_cast<HHOOK>(m_keyboardHook));
  if (m_mouseHook) UnhookWindowsHookEx(static_cast<HHOOK>(m_mouseHook));
  m_keyboardHook = m_mouseHook = nullptr;
  if (m_library && dlclose(m_library) != 0) HOST_LOG("FreeLibrary Failed.");
  m_library = nullptr;
}
