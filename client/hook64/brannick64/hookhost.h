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
  HWND Target() const { return LongToHwnd(LONG(target_.load())); }
  // The relay window procedure's work: FALSE when the message is not one it relays.
  BOOL Relay(UINT message, WPARAM wParam);

  static constexpr int kFilterSlots = 10;

 private:
  void HookMain();
  BOOL InstallHooks();
  void RemoveHooks();

  std::string folder_;
  std::atomic<int> mode_{0};
  std::atomic<uint32_t> target_{0};
  std::atomic<uint32_t> filter_[kFilterSlots] = {};
  std::thread thread_;
  std::atomic<bool> thread_done_{true};
  enum { kInstallPending, kInstallDone, kInstallFailed };
  std::atomic<int> install_result_{kInstallPending};
  std::atomic<HWND> relay_{nullptr};
  void* library_ = nullptr;
  void* mouse_hook_ = nullptr;
  void* keyboard_hook_ = nullptr;
};

// The relay window class and title that hook libraries look for.
#define SPY_HOOK_CLASS L"SpyHookClass"
#define SPY_HOOK_TITLE L"SpyHookWindow"
