#include "rpa/web/sorvane/app/sorvaneapp.h"

#include <cwchar>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/web/calvor/icalvorcom.h"
#include "client/web/ferrund/action/hooksection.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/selenium/hookwindow.h"
#include "platform/base/hresult.h"

namespace {

BrowserType ConfiguredBrowser() { return SorvaneApp().GetBrowserType(); }
DWORD SearchTime() { return kSorvaneSearchMs; }
std::wstring BridgeFailure() { return SorvaneApp().BridgeFailure(); }

std::wstring HrText(HRESULT hr) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%08X", static_cast<unsigned>(hr));
  return text;
}

// A script host drives this package alone: nobody runs the test, nobody reports to.
void SetEdition() {
  PackageEdition edition;
  edition.reportSteps = false;
  edition.serviceRequests = false;
  edition.literalValues = true;
  edition.browserType = &ConfiguredBrowser;
  edition.chromeUnavailable = &BridgeFailure;
  SetPackageEdition(edition);
  IEFindSettings find;
  find.timeoutMs = &SearchTime;
  CFindCommon::Configure(find);
  SetChromeNotFoundHandler(nullptr);
  hook_section::UseSectionFile("sorvane-hook-section");
}

}  // namespace

CSorvaneApp& SorvaneApp() {
  static CSorvaneApp app;
  return app;
}

BOOL CSorvaneApp::InitInstance(std::wstring* failure) {
  CLog::SetModuleTag(L"Sorvane");
  CLog::SetUsageEventReporter(nullptr);
  VL_LOG_TRACE(L"Entering CSorvaneApp::InitInstance");
  SetEdition();
  CConfig* config = CConfig::GetInstance();
  // Published before any thread of ours starts: every later line is judged by it.
  const std::wstring level = config->GetLogLevel();
  CLog::PublishLevel(level);
  VL_LOG_INFO(L"LOG-LEVEL：" + level);
  std::wstring browser, browserPath;
  if (!config->GetRuntimeBrowser(browser, browserPath)) {
    *failure = L"failed to get webbrowser file";
    VL_LOG_ERROR(*failure);
    return FALSE;
  }
  SetBrowserType(browser);
  if (m_browserType == BROWSER_CHROME) StartChromeServer();
  StartRunHook();
  return TRUE;
}

int CSorvaneApp::ExitInstance() {
  VL_LOG_TRACE(L"Entering CSorvaneApp::ExitInstance");
  StopRunHook();
  StopPackageServices(m_bridgeStarted);
  m_bridgeStarted = false;
  return 0;
}

void CSorvaneApp::SetBrowserType(const std::wstring& executableName) {
  VL_LOG_TRACE(L"Entering CSorvaneApp::SetBrowserType");
  BrowserTypeOf(executableName, &m_browserType);
}

// Without a bridge start-up goes on: the package still serves Internet Explorer objects,
// and each Chrome command fails on its own.
void CSorvaneApp::StartChromeServer() {
  VL_LOG_TRACE(L"Entering CSorvaneApp::StartChromeServer");
  ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject();
  if (!bridge) {
    m_bridgeFailure = L"the Chrome bridge (Calvor.so beside the package) cannot be loaded.";
  } else if (HRESULT hr = bridge->StartServer(9001); FAILED(hr)) {
    m_bridgeFailure = L"the Chrome bridge's server did not start: " + HrText(hr);
  } else {
    m_bridgeStarted = true;
    return;
  }
  VL_LOG_ERROR(m_bridgeFailure);
}

void CSorvaneApp::StartRunHook() {
  VL_LOG_TRACE(L"Entering CSorvaneApp::StartRunHook");
  CHookWindow::GetInstance()->CreateHookWin();
}

void CSorvaneApp::StopRunHook() {
  VL_LOG_TRACE(L"Entering CSorvaneApp::StopRunHook");
  CHookWindow::FreeInstance();
}
