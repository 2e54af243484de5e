#pragma once
// The hook host's state and its two threads' work. The main thread takes the control
// messages and watches the IDE; the hook thread owns the relay window and the hook
// library, whose procedures post what they see to the relay window, which passes on
// what the caller registered to the caller's window.
#include <atomic>
#include <string>
#include <thread>

#include "platform/base/types.h"
#include "platform/user/winuser.h"

class CHookHost {
 public:
  explicit CHookHost(std::string libraryFolder);

  // Control messages (main thread). Begin answers once the hooks are set (0), or
  // E_FAIL when the hook thread or its hooks could not be had.
  HRESULT Begin(int mode);
  // Ends the hook thread within a bounded time; false when it would not end.
  bool Stop();
  void SetTarget(WPARAM target);
  void AddListen(UINT message);

  bool IsListened(UINT message) const;
  HWND Target() const { return LongToHwnd(LONG(m_target.load())); }
  // The relay window procedure's work: FALSE when the message is not one it relays.
  BOOL Relay(UINT message, WPARAM wParam);

  static constexpr int kFilterSlots = 10;

 private:
  void HookMain();
  BOOL InstallHooks();
  void RemoveHooks();

  std::string m_folder;
  std::atomic<int> m_mode{0};
  std::atomic<uint32_t> m_target{0};
  std::atomic<uint32_t> m_filter[kFilterSlots] = {};
  std::thread m_thread;
  std::atomic<bool> m_threadDone{true};
  enum { kInstallPending, kInstallDone, kInstallFailed };
  std::atomic<int> m_installResult{kInstallPending};
  std::atomic<HWND> m_relay{nullptr};
  void* m_library = nullptr;
  void* m_mouseHook = nullptr;
  void* m_keyboardHook = nullptr;
};

// The relay window class and title that hook libraries look for.
#define SPY_HOOK_CLASS L"SpyHookClass"
#define SPY_HOOK_TITLE L"SpyHookWindow"
