// The exports of the web package's server library: class objects, unloading, registration
// and shut-down. The package starts its services at the first request for a class object,
// on the requesting thread; a failed start is kept and refuses every later creation.
#include "client/common/log/log.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/app/packagestart.h"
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
    CoClassTable<CFerrundCom, CScriptBlock, CBrowser, CPage, CFrame, ferrund::CElementSink, ferrund::CBrowserSink,
                 ferrund::CDocumentSink, CWebButtonVl, CWebEditVl, CImageVl, CLinkVl, CWebAreaVl, CWebCheckBoxVl,
                 CWebElementVl, CWebFileVl, CWebListVl, CWebRadioVl, CWebTableVl, CWebDialog>;

BOOL Init(std::wstring* failure) { return FerrundApp().InitInstance(failure); }
int Exit() { return FerrundApp().ExitInstance(); }
CPackageStart g_start(&Init, &Exit);

}  // namespace

extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  return g_start.GetClassObject(L"Ferrund", FerrundClasses::entries, FerrundClasses::count, clsid, iid, ppv);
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
extern "C" VL_EXPORT void VlServerShutdown() { g_start.Shutdown(); }
