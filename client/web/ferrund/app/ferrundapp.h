#pragma once
// CFerrundApp: the web package's application. It starts the package's services on first
// use (language library, log level, browser type, Chrome bridge server, run hook), holds
// the run context that the test objects read (browser type, the runner's callback window,
// node and module ids) and tears the services down at shut-down.
//
// The run context is written and read on the script's thread only; start-up and shut-down
// are serialised by the server's exports (ferrundserver.cpp).
#include <string>

#include "platform/base/types.h"

enum BrowserType { BROWSER_IE = 0, BROWSER_CHROME = 1, BROWSER_FIREFOX = 2 };

// The browser of an executable name: "iexplore.exe", "chrome.exe" or "firefox.exe" in any
// letter case; FALSE for any other name.
BOOL BrowserTypeOf(const std::wstring& executableName, BrowserType* type);

class CFerrundApp {
 public:
  // Start-up; FALSE with the logged cause in `failure`, for Chrome also when its bridge
  // cannot start.
  BOOL InitInstance(std::wstring* failure);
  // Shut-down: frees every service start-up or use created and stops the package's threads.
  int ExitInstance();

  // "iexplore.exe", "chrome.exe" or "firefox.exe" (any letter case); others change nothing.
  void SetBrowserType(const std::wstring& executableName);
  BrowserType GetBrowserType() const;
  void StartRunHook();
  void StopRunHook();

  void SetCallBackWnd(HWND wnd) { m_callBackWnd = wnd; }
  HWND GetCallBackWnd() const { return m_callBackWnd; }
  void SetNodeID(const std::wstring& id) { m_nodeId = id; }
  std::wstring GetNodeID() const { return m_nodeId; }
  void SetModuleID(const std::wstring& id) { m_moduleId = id; }

 private:
  HWND m_callBackWnd = nullptr;
  std::wstring m_nodeId;
  std::wstring m_moduleId;
};

CFerrundApp& FerrundApp();

// The folder of the package's own file, without a trailing slash.
std::wstring GetPackageFolder();
