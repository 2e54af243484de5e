#pragma once
// The hook manager: system-wide mouse events and hot keys as window messages to a
// window of the caller's choosing, through the hook host Brannick64 (a program of its
// own, started from beside this module). One manager per process.
//
// Calling order: StartHook(mode), SetCallBackWnd(window), AddListenMsg(number) per
// event, and finally StopHook. What arrives is listed in hookmessages.h.
#include <string>

#include "client/hook/hookmessages.h"
#include "platform/base/types.h"

class CHookManager {
 public:
  // The process-wide manager, created on first use. Deleting it (at the package's
  // exit, after StopHook) lets the next call create a fresh one.
  static CHookManager* GetInstance();
  ~CHookManager();

  // 1 when the host runs and its hooks for the mode are set, else 0. Any running host
  // (whoever started it) is closed first. Blocks for up to about 12 s.
  int StartHook(int mode);
  // Always 1. The host ends its hooks and itself; nothing waits for it.
  int StopHook();
  int IsHooking();
  void SetCallBackWnd(HWND window);
  void AddListenMsg(UINT message);

  // The folder the host program is started from; empty: beside this module. For tests.
  static void SetHostFolder(const std::string& folder);

 private:
  CHookManager() = default;
  int m_hooking = 0;
  HWND m_hostWnd = nullptr;
};

// Makes every running host quit; 1 when none is left within 2 s, else 0.
int CloseBrannick64();
// The machine's word size: 64 or 32.
int GetSystemBits();
bool IsWindows7();
