#pragma once
// What hook tests stand on: a display and a window broker of their own, the hook host
// taken from the build's stage folder, the IDE's main window that the host watches,
// and windows that record the messages they receive.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/types.h"
#include "platform/input/testing/private_display.h"
#include "platform/user/testing/private_runtime_dir.h"

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  std::chrono::steady_clock::time_point received;  // as the window procedure got it
};

// A top-level window on a thread of its own that keeps every message numbered from
// WM_USER up.
class CRecordingWindow {
 public:
  CRecordingWindow(const wchar_t* className, const wchar_t* title);
  ~CRecordingWindow();
  HWND hwnd() const { return m_hwnd; }
  // The messages of number `message` received so far, once `count` have come or
  // `timeoutMs` passed.
  std::vector<ReceivedMessage> WaitFor(UINT message, size_t count, int timeoutMs = 5000);
  std::vector<ReceivedMessage> All();
  void Clear();
  void Destroy();  // the window goes, as when its process ends it

 private:
  void Run(std::wstring className, std::wstring title);
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::thread m_thread;
  std::atomic<HWND> m_hwnd{nullptr};
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<ReceivedMessage> m_received;
};

class CHookTestEnvironment {
 public:
  CHookTestEnvironment();
  ~CHookTestEnvironment();
  bool ok() const { return m_display.ok() && m_runtimeDir.ok() && m_ide && m_ide->hwnd(); }
  CRecordingWindow& ide() { return *m_ide; }

 private:
  CPrivateDisplay m_display;
  // The broker ends soon after us.
  CPrivateRuntimeDir m_runtimeDir{"vl-hooktest", 500};
  std::unique_ptr<CRecordingWindow> m_ide;
};

// Presses and releases the left button with this extra information.
void InjectLeftClick(ULONG_PTR extra);
// The hook host's main window, if one runs.
HWND FindHookHost();
// Waits until no hook host runs (TRUE) or `timeoutMs` passed (FALSE).
BOOL WaitForNoHookHost(int timeoutMs);
