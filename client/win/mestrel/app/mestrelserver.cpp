// The exports of the desktop package's server library: class objects, unloading,
// registration and shut-down.
#include "client/win/mestrel/find/standardwindowsclient.h"
#include "client/win/mestrel/objects/containers.h"
#include "client/win/mestrel/objects/mestrelcom.h"
#include "platform/base/module.h"
#include "platform/com/server.h"

namespace {
using MestrelClasses = CoClassTable<CMestrelCom, CDialogExEx, CWindowEx, CStaticEx, CWinButtonEx, CWinCheckBoxEx,
                                    CWinComboBoxExEx, CWinEditEx, CWinRadioButtonEx>;
}

extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  return ServerGetClassObject(MestrelClasses::entries, MestrelClasses::count, clsid, iid, ppv);
}

extern "C" VL_EXPORT HRESULT DllCanUnloadNow() { return ModuleLockCount() <= 0 ? S_OK : E_FAIL; }

extern "C" VL_EXPORT HRESULT DllRegisterServer() {
  return RegisterCoClasses(ThisModulePath(), MestrelClasses::entries, MestrelClasses::count);
}

extern "C" VL_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterCoClasses(MestrelClasses::entries, MestrelClasses::count);
}

extern "C" VL_EXPORT HRESULT DllInstall(BOOL install, LPCWSTR) {
  return InstallCoClasses(install, ThisModulePath(), MestrelClasses::entries, MestrelClasses::count);
}

// The last CoUninitialize of the process: the Windows object server goes with the package.
extern "C" VL_EXPORT void VlServerShutdown() { CStandardWindowsClient::Shutdown(); }
