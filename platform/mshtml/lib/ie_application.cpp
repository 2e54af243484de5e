// The browser application class: creating it starts a launcher of its own with no page
// and hands out the browser of its tab, as a new Internet Explorer would. The class is
// registered in the process when this library loads.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/base/module.h"
#include "platform/base/systime.h"
#include "platform/com/cocreate.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/proxies.h"
#include "platform/mshtml/lib/proxy_base.h"

extern char** environ;

namespace vl_mshtml {

namespace {

constexpr ULONGLONG kStartBoundMs = 30000;

// The launcher's first tab; false when it ended or showed none within the bound.
bool WaitForTab(pid_t pid, LauncherTab* tab) {
  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < kStartBoundMs) {
    for (const LauncherTab& each : ListLauncherTabs()) {
      if (each.pid != pid) continue;
      *tab = each;
      return true;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    Sleep(100);
  }
  return false;
}

class CApplicationFactory final : public CSimpleObject<IClassFactory> {
 public:
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    const std::string program = ThisModuleFolder() + "/iexplore";
    std::string arg0 = program, noHome = "-nohome";
    char* argv[] = {arg0.data(), noHome.data(), nullptr};
    pid_t pid = 0;
    if (int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
      MSHTML_LOG("the launcher " + program + " cannot start: error " + std::to_string(error));
      return CO_E_SERVER_EXEC_FAILURE;
    }
    LauncherTab tab;
    const bool started = WaitForTab(pid, &tab);
    if (!started) {
      MSHTML_LOG("the launcher " + std::to_string(pid) + " showed no tab");
      kill(pid, SIGTERM);
    }
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    if (!started) return CO_E_SERVER_EXEC_FAILURE;
    std::shared_ptr<CPageSession> page;
    HRESULT hr = CPageSession::Open(tab, &page);
    if (FAILED(hr)) return hr;
    CComPtr<IWebBrowser2> browser;
    if (FAILED(hr = MakeBrowser(page, "", &browser))) return hr;
    return browser->QueryInterface(riid, ppv);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

const bool g_registered = [] {
  CComPtr<IClassFactory> factory;
  factory.Attach(new CApplicationFactory());
  DWORD cookie = 0;
  return SUCCEEDED(CoRegisterClassObject(CLSID_InternetExplorer, factory, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER,
                                         REGCLS_MULTIPLEUSE, &cookie));
}();

}  // namespace

}  // namespace vl_mshtml
