#include "rpa/web/sorvane/app/sorvaneapp.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/hooksection.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/ferrund/find/findcommon.h"

namespace {

BrowserType ConfiguredBrowser() { return SorvaneApp().GetBrowserType(); }
DWORD SearchTime() { return kSorvaneSearchMs; }
std::wstring BridgeFailure() { return SorvaneApp().BridgeFailure(); }

// A script host drives this package alone: nobody runs the test, nobody reports to.
void SetEdition() {
  PackageEdition edition;
  edition.reportSteps = false;
  edition.serviceRequests = false;
  edition.literalValues = true;
  edition.directForms = true;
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
  VL_LOG_ENTER();
  SetEdition();
  return m_services.Start(failure);
}

int CSorvaneApp::ExitInstance() {
  VL_LOG_ENTER();
  m_services.Stop();
  return 0;
}
