#include "client/web/lumbrel/app/lumbrelapp.h"

#include "client/common/config/config.h"
#include "client/common/config/recordrunoptions.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/lumbrel/record/recordmanager.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

CLumbrelApp& LumbrelApp() {
  static CLumbrelApp app;
  return app;
}

BOOL CLumbrelApp::InitInstance() {
  CLog::SetModuleTag(L"Lumbrel");
  AfxSetAppName(L"Lumbrel");
  std::wstring language;
  if (!CConfig::GetInstance()->GetLanguage(language)) {
    VL_LOG_ERROR("get language failed.");
    return FALSE;
  }
  // Logs "LoadLibrary <path> Failed." and the loader's reason.
  if (!AfxLoadLanguageLibrary("Lumbrel", WideToUtf8(language))) return FALSE;
  std::wstring browser, browserPath;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(browser, browserPath)) {
    VL_LOG_ERROR("failed to get webbrowser file");
    return FALSE;
  }
  SetBrowserType(browser);
  return TRUE;
}

int CLumbrelApp::ExitInstance() {
  VL_LOG_ENTER();
  CRunningManager::GetInstance()->Stop();
  AfxFreeLanguageLibrary();
  CRecordRunOptions::FreeInstance();
  CConfig::FreeInstance();
  CRunConfig::FreeInstance();
  CRecordManager::FreeInstance();
  m_mainWindow = nullptr;
  return 0;
}

void CLumbrelApp::SetBrowserType(const std::wstring& executableName) {
  VL_LOG_ENTER();
  static const wchar_t* const kBrowsers[] = {L"iexplore.exe", L"chrome.exe", L"firefox.exe"};
  for (int type = 0; type < 3; ++type)
    if (EqualsIgnoringCase(executableName, kBrowsers[type])) m_browserType = type;
}
