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
  HWND hwnd() const { return hwnd_; }
  // The messages of number `message` received so far, once `count` have come or
  // `timeoutMs` passed.
  std::vector<ReceivedMessage> WaitFor(UINT message, size_t count, int timeoutMs = 5000);
  std::vector<ReceivedMessage> All();
  void Clear();
  void Destroy();  // the window goes, as when its process ends it

 private:
  void Run(std::wstring className, std::wstring title);
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::thread thread_;
  std::atomic<HWND> hwnd_{nullptr};
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<ReceivedMessage> received_;
};

class CHookTestEnvironment {
 public:
  CHookTestEnvironment();
  ~CHookTestEnvironment();
  bool ok() const { return display_.ok() && runtime_dir_.ok() && ide_ && ide_->hwnd(); }
  CRecordingWindow& ide() { return *ide_; }

 private:
  CPrivateDisplay display_;
  // The broker ends soon after us.
  CPrivateRuntimeDir runtime_dir_{"vl-hooktest", 500};
  std::unique_ptr<CRecordingWindow> ide_;
};

// Presses and releases the left button with this extra information.
void InjectLeftClick(ULONG_PTR extra);
// The hook host's main window, if one runs.
HWND FindHookHost();
// Waits until no hook host runs (TRUE) or `timeoutMs` passed (FALSE).
BOOL WaitForNoHookHost(int timeoutMs);
