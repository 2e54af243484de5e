// The exports of the web package's server library: class objects, unloading, registration
// and shut-down. The package starts its services at the first request for a class object,
// on the requesting thread; a failed start is kept and refuses every later creation.
#include <mutex>

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/objects/browser.h"
#include "client/web/ferrund/objects/containers.h"
#include "client/web/ferrund/objects/elements.h"
#include "client/web/ferrund/objects/ferrundcom.h"
#include "client/web/ferrund/objects/scriptblock.h"
#include "client/web/ferrund/objects/webdialog.h"
#include "client/web/ferrund/sinks/sinks.h"
#include "platform/base/module.h"
#include "platform/com/server.h"

namespace {

using FerrundClasses =
    CoClassTable<CFerrundCom, CScriptBlock, CBrowser, CPage, CFrame, CElementSink, CBrowserSink, CDocumentSink,
                 CWebButtonVl, CWebEditVl, CImageVl, CLinkVl, CWebAreaVl, CWebCheckBoxVl, CWebElementVl, CWebFileVl,
                 CWebListVl, CWebRadioVl, CWebTableVl, CWebDialog>;

enum class StartState { NotStarted, Running, Failed, Stopped };

std::mutex g_startLock;
StartState g_state = StartState::NotStarted;
std::wstring g_failure;

HRESULT EnsureStarted() {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_state == StartState::NotStarted) {
    if (FerrundApp().InitInstance(&g_failure)) {
      g_state = StartState::Running;
    } else {
      FerrundApp().ExitInstance();
      g_state = StartState::Failed;
    }
  } else if (g_state == StartState::Stopped) {
    g_failure = L"the package has been shut down.";
    return E_FAIL;
  }
  return g_state == StartState::Running ? S_OK : E_FAIL;
}

}  // namespace

extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  if (FAILED(EnsureStarted())) {
    if (ppv) *ppv = nullptr;
    return SetComError(E_FAIL, L"Ferrund", g_failure);
  }
  return ServerGetClassObject(FerrundClasses::entries, FerrundClasses::count, clsid, iid, ppv);
}

extern "C" VL_EXPORT HRESULT DllCanUnloadNow() { return ModuleLockCount() <= 0 ? S_OK : S_FALSE; }

extern "C" VL_EXPORT HRESULT DllRegisterServer() {
  return RegisterCoClasses(ThisModulePath(), FerrundClasses::entries, FerrundClasses::count);
}

extern "C" VL_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterCoClasses(FerrundClasses::entries, FerrundClasses::count);
}

extern "C" VL_EXPORT HRESULT DllInstall(BOOL install, LPCWSTR) {
  return InstallCoClasses(install, ThisModulePath(), FerrundClasses::entries, FerrundClasses::count);
}

// Called by the last CoUninitialize of the process (vlcom calls it when the interpreter exits):
// shuts the package's services down, so that none of its threads outlives it.
extern "C" VL_EXPORT void VlServerShutdown() {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_state == StartState::Running) FerrundApp().ExitInstance();
  if (g_state != StartState::Failed) g_state = StartState::Stopped;
}
