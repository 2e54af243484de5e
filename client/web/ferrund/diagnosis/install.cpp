// Compiled into the package itself: its Chrome finder asks the tester in debug runs.
#include "client/web/ferrund/diagnosis/failedhandling.h"
#include "client/web/ferrund/find/chromefind.h"

namespace {

const bool g_installed = (SetChromeNotFoundHandler(&DiagnoseChromeObject), true);

}  // namespace
