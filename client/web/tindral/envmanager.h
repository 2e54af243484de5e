#pragma once
// The browser preparation of a recording, on a worker thread: opens the configured
// browser at the start address (or nothing, to record on a page already open) and posts
// WM_ENV_READY to the recorder's window: wParam 0 when the browser is ready, 1 when the
// preparation failed (logged here).
#include <string>
#include <thread>

#include "platform/base/types.h"

enum class BrowserType { InternetExplorer = 0, Chrome = 1, Firefox = 2, None = -1 };

struct EnvRequest {
  BrowserType browser = BrowserType::None;
  std::wstring browser_path;      // the configured executable
  std::wstring url;               // the start address
  bool record_on_any = false;     // open nothing
  std::wstring extension_parent;  // the folder holding vl_chrome_extention
  // The screen area the browser may take (empty: its own choice): the recording window
  // keeps clear of it, so the browser never covers Stop.
  RECT browser_area{};
};

class CEnvManager {
 public:
  ~CEnvManager();
  // FALSE (logged) when the thread cannot be started.
  BOOL Start(const EnvRequest& request, HWND ready_window);
  // Waits for the last worker to end.
  void Join();

  // The preparation itself; TRUE when the browser is ready.
  static BOOL Prepare(const EnvRequest& request);

 private:
  std::thread m_worker;
};
