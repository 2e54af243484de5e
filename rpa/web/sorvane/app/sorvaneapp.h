#pragma once
// CSorvaneApp: the process-automation package's application. Its start-up makes the web
// objects' edition settings (a fixed search time, no not-found handling, no step reports,
// no service, values taken as given, the script host's forms) and then starts the services
// as the web package does: the log level from Config.xml beside the package, the browser
// type, the Chrome bridge's server and the run hook.
//
// Start-up and shut-down are serialised by the package's exports (sorvaneserver.cpp); the
// browser type is written once there and only read afterwards.
#include <string>

#include "client/web/ferrund/app/packageservices.h"
#include "platform/base/types.h"

class CSorvaneApp {
 public:
  // Start-up; FALSE with the logged cause in `failure`.
  BOOL InitInstance(std::wstring* failure);
  // Shut-down: stops the run hook and the bridge's server and frees the services.
  int ExitInstance();

  // "iexplore.exe", "chrome.exe" or "firefox.exe" (any letter case); others change nothing.
  void SetBrowserType(const std::wstring& executableName) { m_services.SetBrowserType(executableName); }
  BrowserType GetBrowserType() const { return m_services.GetBrowserType(); }
  // Why the Chrome bridge is missing; empty while it is there (or not needed).
  const std::wstring& BridgeFailure() const { return m_services.BridgeFailure(); }

 private:
  CPackageServices m_services{L"CSorvaneApp"};
};

CSorvaneApp& SorvaneApp();

// The search time of an element (and of an Internet Explorer frame) in this package.
constexpr DWORD kSorvaneSearchMs = 5000;
