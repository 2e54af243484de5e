#include "client/web/ferrund/app/packageservices.h"

#include <cwchar>

#include "client/common/config/config.h"
#include "client/common/file/filecreator.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "client/hook/hookmanager.h"
#include "client/web/webcommon/chrome/bridgeport.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "client/web/webcommon/selenium/hookwindow.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/base/hresult.h"
#include "platform/base/wide.h"

namespace {

std::wstring HrText(HRESULT hr) {
  wchar_t text[16];
  std::swprintf(text, 16, L"0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

BOOL CPackageServices::Start(std::wstring* failure) {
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

void CPackageServices::Stop() {
  StopRunHook();
  CHookManager* hooks = CHookManager::GetInstance();
  hooks->StopHook();
  delete hooks;
  // The bridge's server thread must end before the process does.
  if (m_bridgeStarted) {
    if (ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject()) bridge->StopServer();
    m_bridgeStarted = false;
  }
  CVarnokManager::FreeInstance();
  CInterfManager::FreeInstance();
  CFileCreator::FreeInstance();
  CConfig::FreeInstance();
}

void CPackageServices::SetBrowserType(const std::wstring& executableName) {
  VL_LOG_ENTER_AS(std::wstring(m_appName) + L"::SetBrowserType");
  BrowserTypeOf(executableName, &m_browserType);
}

void CPackageServices::StartChromeServer() {
  VL_LOG_ENTER_AS(std::wstring(m_appName) + L"::StartChromeServer");
  ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject();
  if (!bridge) {
    m_bridgeFailure = L"the Chrome bridge (Calvor.so beside the package) cannot be loaded.";
  } else if (HRESULT hr = bridge->StartServer(kBridgePort); FAILED(hr)) {
    // The bridge has logged its cause; the port's state is the one the user can act on.
    std::string why;
    m_bridgeFailure = BridgePortTaken(kBridgePort, &why) ? L"the Chrome bridge cannot start: " + Utf8ToWide(why) + L"."
                                                         : L"the Chrome bridge's server did not start: " + HrText(hr);
  } else {
    m_bridgeStarted = true;
    return;
  }
  VL_LOG_ERROR(m_bridgeFailure);
}

void CPackageServices::StartRunHook() {
  VL_LOG_ENTER_AS(std::wstring(m_appName) + L"::StartRunHook");
  CHookWindow::GetInstance()->CreateHookWin();
}

void CPackageServices::StopRunHook() {
  VL_LOG_ENTER_AS(std::wstring(m_appName) + L"::StopRunHook");
  CHookWindow::FreeInstance();
}
