#pragma once
// CLumbrelApp: the web plug-in's application. It loads the language library, keeps the IDE's
// main window and the configured browser type for the plug-in's dialogs, and frees the
// plug-in's process-wide services when the library is unloaded.
#include <string>

#include "platform/base/types.h"

class CLumbrelApp {
 public:
  // Start-up; FALSE once its ERROR lines are written.
  BOOL InitInstance();
  // Shut-down: stops any interpreter and frees what start-up and the runs created.
  int ExitInstance();

  void SetMainWindow(HWND window) { m_mainWindow = window; }
  HWND GetMainWindow() const { return m_mainWindow; }
  // "iexplore.exe" 0, "chrome.exe" 1, "firefox.exe" 2 (any letter case); others change nothing.
  void SetBrowserType(const std::wstring& executableName);
  int GetBrowserType() const { return m_browserType; }

 private:
  HWND m_mainWindow = nullptr;
  int m_browserType = 0;
};

CLumbrelApp& LumbrelApp();
