#include "client/web/ferrund/app/ferrundapp.h"

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/file/filecreator.h"
#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/hook/hookmanager.h"
#include "client/web/calvor/icalvorcom.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/selenium/hookwindow.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"

CFerrundApp& FerrundApp() {
  static CFerrundApp app;
  return app;
}

std::wstring GetPackageFolder() { return Utf8ToWide(ThisModuleFolder()); }

BOOL CFerrundApp::InitInstance(std::wstring* failure) {
  CLog::SetModuleTag(L"Ferrund");
  AfxSetAppName(L"Ferrund");
  VL_LOG_TRACE(L"Entering CFerrundApp::InitInstance");
  CConfig* config = CConfig::GetInstance();
  std::wstring language;
  if (!config->GetLanguage(language)) {
    *failure = L"get language failed.";
    VL_LOG_ERROR(*failure);
    return FALSE;
  }
  const std::string utf8Language = WideToUtf8(language);
  std::string path = LanguageLibraryPath(ThisModuleFolder(), "Ferrund", utf8Language);
  if (!AfxLoadLanguageLibrary("Ferrund", utf8Language)) {  // logs the path and the loader's message
    *failure = L"LoadLibrary " + Utf8ToWide(path) + L" Failed. " + Utf8ToWide(ResourceLibraryErrorText());
    return FALSE;
  }
  std::wstring level = config->GetLogLevel();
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

int CFerrundApp::ExitInstance() {
  VL_LOG_TRACE(L"Entering CFerrundApp::ExitInstance");
  AfxFreeLanguageLibrary();
  StopRunHook();
  StopPackageServices(m_bridgeStarted);
  m_bridgeStarted = false;
  CRunConfig::FreeInstance();
  return 0;
}

void StopPackageServices(bool bridgeStarted) {
  CHookManager* hooks = CHookManager::GetInstance();
  hooks->StopHook();
  delete hooks;
  if (bridgeStarted) {
    if (ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject()) bridge->StopServer();
  }
  CFileCreator::FreeInstance();
  CConfig::FreeInstance();
}

BOOL BrowserTypeOf(const std::wstring& executableName, BrowserType* type) {
  static const struct {
    const wchar_t* name;
    BrowserType type;
  } kBrowsers[] = {{L"iexplore.exe", BROWSER_IE}, {L"chrome.exe", BROWSER_CHROME}, {L"firefox.exe", BROWSER_FIREFOX}};
  for (const auto& entry : kBrowsers) {
    if (EqualsIgnoringCase(executableName, entry.name)) {
      *type = entry.type;
      return TRUE;
    }
  }
  return FALSE;
}

void CFerrundApp::SetBrowserType(const std::wstring& executableName) {
  VL_LOG_TRACE(L"Entering CFerrundApp::SetBrowserType");
  BrowserTypeOf(executableName, &m_browserType);
}

BOOL CFerrundApp::StartChromeServer() {
  VL_LOG_TRACE(L"Entering CFerrundApp::StartChromeServer");
  if (ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject()) {
    bridge->StartServer(9001);
    m_bridgeStarted = true;
  }
  return TRUE;
}

BOOL CFerrundApp::StartRunHook() {
  VL_LOG_TRACE(L"Entering CFerrundApp::StartRunHook");
  return CHookWindow::GetInstance()->CreateHookWin();
}

void CFerrundApp::StopRunHook() {
  VL_LOG_TRACE(L"Entering CFerrundApp::StopRunHook");
  CHookWindow::FreeInstance();
}
