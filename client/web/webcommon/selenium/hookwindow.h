#pragma once
// The run hook window: a hidden window on a thread of its own that starts the run-mode
// hook and counts the left-button presses that carry the package's click marker (911).
// A click core resets the count, injects a click marked 911 and waits for the count.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/types.h"

class CHookWindow {
 public:
  // The process-wide instance, created on first use.
  static CHookWindow* GetInstance();
  // Stops the instance's thread and frees it; the next GetInstance makes a new one.
  static void FreeInstance();

  CHookWindow() = default;
  ~CHookWindow();  // stops the thread first

  // TRUE when the window thread was started (it returns before the window exists).
  BOOL CreateHookWin();
  // Stops the window thread (closing its hook) and waits for it; a stop that comes
  // before the window exists ends the thread as soon as it has one.
  void DestroyHookWin();

  void ResetClickCount() { m_clickCount = 0; }
  LONG GetClickCount() const { return m_clickCount; }
  // Waits until a click was counted since the last reset, `timeoutMs` at most; whether one was.
  bool WaitForClick(DWORD timeoutMs);
  void LClickOccur();
  HWND GetHwnd();

 private:
  static void ThreadProc(CHookWindow* self);
  std::thread m_thread;
  std::atomic<HWND> m_hwnd{nullptr};
  std::atomic<LONG> m_clickCount{0};
  std::mutex m_clickLock;  // with m_clicked: wakes a click core waiting for its count
  std::condition_variable m_clicked;
  std::atomic<bool> m_stopRequested{false};
};
