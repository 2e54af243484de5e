// Compiled into the package itself: its finders ask the tester in debug runs.
#include "client/web/ferrund/diagnosis/failedhandling.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/ferrund/find/findcommon.h"

namespace {

IEFindSettings PackageIESettings() {
  IEFindSettings settings;
  settings.notFound = &DiagnoseIEObject;
  return settings;
}

const bool g_installed =
    (SetChromeNotFoundHandler(&DiagnoseChromeObject), CFindCommon::Configure(PackageIESettings()), true);

}  // namespace
