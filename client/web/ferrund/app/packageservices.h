#pragma once
// The services both web packages start the same way once their own set-up is done: the
// log level published, the runtime browser taken from Config.xml, the Chrome bridge's
// server for Chrome and the run hook; and their shut-down. Each application holds one and
// calls it from its start-up and shut-down, which the package's exports serialise.
#include <string>

#include "client/web/ferrund/app/ferrundapp.h"
#include "platform/base/types.h"

class CPackageServices {
 public:
  // `appName` names the application in the entry lines ("CFerrundApp").
  explicit CPackageServices(const wchar_t* appName) : m_appName(appName) {}

  // Publishes the log level, sets the browser type, starts the bridge's server (Chrome) and
  // the run hook. FALSE with the logged cause in `failure` when Config.xml names no browser.
  BOOL Start(std::wstring* failure);
  // Stops the run hook and the bridge's server and frees the services.
  void Stop();

  // "iexplore.exe", "chrome.exe" or "firefox.exe" (any letter case); others change nothing.
  void SetBrowserType(const std::wstring& executableName);
  BrowserType GetBrowserType() const { return m_browserType; }
  // Why the Chrome bridge is missing; empty while it is there (or not needed).
  const std::wstring& BridgeFailure() const { return m_bridgeFailure; }
  // The run hook's window on a thread of its own; a dialog that takes input pauses it.
  void StartRunHook();
  void StopRunHook();

 private:
  // Without a bridge start-up goes on: the package still serves Internet Explorer objects.
  void StartChromeServer();

  const wchar_t* m_appName;
  BrowserType m_browserType = BROWSER_IE;
  bool m_bridgeStarted = false;
  std::wstring m_bridgeFailure;
};
