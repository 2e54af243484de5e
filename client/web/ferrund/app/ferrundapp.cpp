#include "client/web/ferrund/app/ferrundapp.h"

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/stepreports.h"
#include "client/web/ferrund/app/packageservices.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"

namespace {

CPackageServices& Services() {
  static CPackageServices services(L"CFerrundApp");
  return services;
}

}  // namespace

CFerrundApp& FerrundApp() {
  static CFerrundApp app;
  return app;
}

std::wstring GetPackageFolder() { return Utf8ToWide(ThisModuleFolder()); }

BOOL CFerrundApp::InitInstance(std::wstring* failure) {
  CLog::SetModuleTag(L"Ferrund");
  AfxSetAppName(L"Ferrund");
  VL_LOG_ENTER();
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
  if (!Services().Start(failure)) return FALSE;
  // A Chrome run cannot take a step without its bridge: the run ends here, saying why,
  // rather than at each step's wait for a reply.
  if (Services().GetBrowserType() == BROWSER_CHROME && !Services().BridgeFailure().empty()) {
    *failure = Services().BridgeFailure();
    return FALSE;
  }
  return TRUE;
}

int CFerrundApp::ExitInstance() {
  VL_LOG_ENTER();
  step_reports::Flush();  // the last steps' reports go out before the services stop
  AfxFreeLanguageLibrary();
  Services().Stop();
  CRunConfig::FreeInstance();
  return 0;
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

void CFerrundApp::SetBrowserType(const std::wstring& executableName) { Services().SetBrowserType(executableName); }

BrowserType CFerrundApp::GetBrowserType() const { return Services().GetBrowserType(); }

void CFerrundApp::StartRunHook() { Services().StartRunHook(); }

void CFerrundApp::StopRunHook() { Services().StopRunHook(); }
