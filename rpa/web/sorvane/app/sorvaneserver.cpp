// The exports of the process-automation package: class objects, unloading, registration and
// shut-down. The package starts its services at the first request for a class object, on
// the requesting thread; a failed start is kept and refuses every later creation with its
// cause. The web objects' classes are the web package's, registered under this package's
// own class ids.
#include "client/common/log/log.h"
#include "client/web/ferrund/app/packagestart.h"
#include "client/web/ferrund/objects/browser.h"
#include "client/web/ferrund/objects/containers.h"
#include "client/web/ferrund/objects/elements.h"
#include "client/web/ferrund/objects/scriptblock.h"
#include "client/web/ferrund/objects/webdialog.h"
#include "client/web/ferrund/sinks/sinks.h"
#include "platform/base/module.h"
#include "platform/com/server.h"
#include "rpa/web/sorvane/app/sorvaneapp.h"
#include "rpa/web/sorvane/root/sorvanecom.h"

namespace {

constexpr CoClassInfo Named(const CLSID& clsid, const wchar_t* progId, const wchar_t* description) {
  return CoClassInfo{clsid, progId, 1, description, L"Apartment", LIBID_FerrundLib, GUID_NULL, true, L"1.0"};
}
constexpr CoClassInfo Unnamed(const CLSID& clsid, const wchar_t* description) {
  return CoClassInfo{clsid, nullptr, 0, description, L"Apartment", LIBID_FerrundLib, GUID_NULL, true, L"1.0"};
}

namespace ids = sorvane_ids;
constexpr CoClassInfo kScriptBlock = Unnamed(ids::ScriptBlock, L"ScriptBlock Class");
constexpr CoClassInfo kBrowser = Named(ids::Browser, L"Sorvane.Browser", L"Browser Class");
constexpr CoClassInfo kPage = Named(ids::Page, L"Sorvane.Page", L"Page Class");
constexpr CoClassInfo kFrame = Named(ids::Frame, L"Sorvane.Frame", L"Frame Class");
constexpr CoClassInfo kElementSink = Unnamed(ids::ElementSink, L"ElementSink Class");
constexpr CoClassInfo kBrowserSink = Unnamed(ids::BrowserSink, L"BrowserSink Class");
constexpr CoClassInfo kDocumentSink = Unnamed(ids::DocumentSink, L"DocumentSink Class");
constexpr CoClassInfo kWebButtonVl = Unnamed(ids::WebButtonVl, L"WebButtonVl Class");
constexpr CoClassInfo kWebEditVl = Unnamed(ids::WebEditVl, L"WebEditVl Class");
constexpr CoClassInfo kImageVl = Unnamed(ids::ImageVl, L"ImageVl Class");
constexpr CoClassInfo kLinkVl = Unnamed(ids::LinkVl, L"LinkVl Class");
constexpr CoClassInfo kWebAreaVl = Unnamed(ids::WebAreaVl, L"WebAreaVl Class");
constexpr CoClassInfo kWebCheckBoxVl = Unnamed(ids::WebCheckBoxVl, L"WebCheckBoxVl Class");
constexpr CoClassInfo kWebElementVl = Unnamed(ids::WebElementVl, L"WebElementVl Class");
constexpr CoClassInfo kWebFileVl = Unnamed(ids::WebFileVl, L"WebFileVl Class");
constexpr CoClassInfo kWebListVl = Unnamed(ids::WebListVl, L"WebListVl Class");
constexpr CoClassInfo kWebRadioVl = Unnamed(ids::WebRadioVl, L"WebRadioVl Class");
constexpr CoClassInfo kWebTableVl = Unnamed(ids::WebTableVl, L"WebTableVl Class");
constexpr CoClassInfo kWebDialog = Unnamed(ids::WebDialog, L"WebDialog Class");

template <class T>
constexpr CoClassEntry As(const CoClassInfo& info) {
  return CoClassEntry{&info, &CreateComInstance<T>};
}

constexpr CoClassEntry kClasses[] = {CoClassEntryOf<CSorvaneCom>(),
                                     As<CScriptBlock>(kScriptBlock),
                                     As<CBrowser>(kBrowser),
                                     As<CPage>(kPage),
                                     As<CFrame>(kFrame),
                                     As<ferrund::CElementSink>(kElementSink),
                                     As<ferrund::CBrowserSink>(kBrowserSink),
                                     As<ferrund::CDocumentSink>(kDocumentSink),
                                     As<CWebButtonVl>(kWebButtonVl),
                                     As<CWebEditVl>(kWebEditVl),
                                     As<CImageVl>(kImageVl),
                                     As<CLinkVl>(kLinkVl),
                                     As<CWebAreaVl>(kWebAreaVl),
                                     As<CWebCheckBoxVl>(kWebCheckBoxVl),
                                     As<CWebElementVl>(kWebElementVl),
                                     As<CWebFileVl>(kWebFileVl),
                                     As<CWebListVl>(kWebListVl),
                                     As<CWebRadioVl>(kWebRadioVl),
                                     As<CWebTableVl>(kWebTableVl),
                                     As<CWebDialog>(kWebDialog)};
constexpr size_t kClassCount = sizeof(kClasses) / sizeof(kClasses[0]);

BOOL Init(std::wstring* failure) { return SorvaneApp().InitInstance(failure); }
int Exit() { return SorvaneApp().ExitInstance(); }
CPackageStart g_start(&Init, &Exit);

}  // namespace

extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  return g_start.GetClassObject(L"Sorvane", kClasses, kClassCount, clsid, iid, ppv);
}

extern "C" VL_EXPORT HRESULT DllCanUnloadNow() { return ModuleLockCount() <= 0 ? S_OK : S_FALSE; }

extern "C" VL_EXPORT HRESULT DllRegisterServer() { return RegisterCoClasses(ThisModulePath(), kClasses, kClassCount); }

extern "C" VL_EXPORT HRESULT DllUnregisterServer() { return UnregisterCoClasses(kClasses, kClassCount); }

extern "C" VL_EXPORT HRESULT DllInstall(BOOL install, LPCWSTR) {
  return InstallCoClasses(install, ThisModulePath(), kClasses, kClassCount);
}

// Called by the last CoUninitialize of the process: the hook thread is joined and the
// bridge's server stopped here, outside the library's unload, where joining cannot deadlock.
extern "C" VL_EXPORT void VlServerShutdown() { g_start.Shutdown(); }
