#pragma once
// In-process servers: the class table of a server library and its exports
// (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer, DllInstall).
//
//   class CCalculator : public CComObjectRoot, public CDispatchImpl<ICalculator> {
//    public:
//     static constexpr CoClassInfo kClassInfo = {
//         MakeGuid("{...}"), L"VlTest.Calculator", 1, L"Calculator Class", L"Apartment"};
//     using Interfaces = InterfaceList<ICalculator>;
//     ...
//   };
//   VL_EXPORT_COM_SERVER(CCalculator, COtherClass)   // once, in one source of the library
//
// Registration writes, for each class, what the system's registration writes under the
// classes root: ProgID (with CurVer) and versioned ProgID -> CLSID; CLSID -> ProgID,
// VersionIndependentProgID, Programmable, InprocServer32 (library path, ThreadingModel),
// TypeLib, Version, AppID; and the server's AppID: AppID\{...} named after the server (its
// library's file name without ".so", "Varnok") and AppID\Varnok.so -> AppID.
//
// A server library may also export `void VlServerShutdown()`: the last CoUninitialize of the
// process calls it once, so that the server stops its threads before the process ends.
#include <string>

#include "platform/base/module.h"
#include "platform/com/object.h"

struct CoClassInfo {
  CLSID clsid;
  const wchar_t* progId;                  // version-independent, "VlTest.Calculator"; null: none
  UINT version;                           // the versioned ProgID is progId + "." + version; 0: none
  const wchar_t* description;             // "Calculator Class"
  const wchar_t* threadingModel;          // L"Apartment", L"Both", L"Free"; null: none
  GUID typeLib = GUID_NULL;               // written as the class's TypeLib; GUID_NULL: none
  GUID appId = GUID_NULL;                 // written as the class's AppID; GUID_NULL: none
  bool programmable = true;               // the class key gets an empty Programmable subkey
  const wchar_t* classVersion = nullptr;  // the class key's Version value (L"1.0"); null: none
};

using CoCreateFunction = HRESULT (*)(IUnknown* outer, REFIID iid, void** ppv);

struct CoClassEntry {
  const CoClassInfo* info;
  CoCreateFunction create;
};

template <class T>
constexpr CoClassEntry CoClassEntryOf() {
  return CoClassEntry{&T::kClassInfo, &CreateComInstance<T>};
}

template <class... T>
struct CoClassTable {
  static constexpr CoClassEntry entries[sizeof...(T)] = {CoClassEntryOf<T>()...};
  static constexpr size_t count = sizeof...(T);
};

// Writes (or removes) the registration of these classes, served by the library at `path`.
// A table in the server library itself names the server whose AppID keys are removed.
HRESULT RegisterCoClasses(const std::string& path, const CoClassEntry* entries, size_t count);
HRESULT UnregisterCoClasses(const CoClassEntry* entries, size_t count);
// DllInstall: registers (install) or unregisters; a registration that fails is rolled back by
// unregistering, and its own result and error information are what the caller gets.
HRESULT InstallCoClasses(BOOL install, const std::string& path, const CoClassEntry* entries, size_t count);

// The class object of one class: creates its objects, counts LockServer in the module lock.
class CComClassFactory : public CComObjectRoot, public IClassFactory {
 public:
  using Interfaces = InterfaceList<IClassFactory>;
  explicit CComClassFactory(CoCreateFunction create) : create_(create) {}
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    return create_(outer, iid, ppv);
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      ModuleLock();
    else
      ModuleUnlock();
    return S_OK;
  }

 private:
  CoCreateFunction create_;
};

// DllGetClassObject over a class table.
inline HRESULT ServerGetClassObject(const CoClassEntry* entries, size_t count, REFCLSID clsid, REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (entries[i].info->clsid != clsid) continue;
    auto* factory = new (std::nothrow) CComObject<CComClassFactory>(entries[i].create);
    if (!factory) return E_OUTOFMEMORY;
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, ppv);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

#define VL_EXPORT_COM_SERVER(...) VL_EXPORT_COM_SERVER_BUSY_AS(S_FALSE, __VA_ARGS__)

// As above, for a library whose DllCanUnloadNow answers `busy` while objects live.
#define VL_EXPORT_COM_SERVER_BUSY_AS(busy, ...)                                                             \
  using VlServerClasses = ::CoClassTable<__VA_ARGS__>;                                                      \
  extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {                  \
    return ::ServerGetClassObject(VlServerClasses::entries, VlServerClasses::count, clsid, iid, ppv);       \
  }                                                                                                         \
  extern "C" VL_EXPORT HRESULT DllCanUnloadNow() { return ::ModuleLockCount() == 0 ? S_OK : (busy); }       \
  extern "C" VL_EXPORT HRESULT DllRegisterServer() {                                                        \
    return ::RegisterCoClasses(ThisModulePath(), VlServerClasses::entries, VlServerClasses::count);         \
  }                                                                                                         \
  extern "C" VL_EXPORT HRESULT DllUnregisterServer() {                                                      \
    return ::UnregisterCoClasses(VlServerClasses::entries, VlServerClasses::count);                         \
  }                                                                                                         \
  extern "C" VL_EXPORT HRESULT DllInstall(BOOL install, LPCWSTR) {                                          \
    return ::InstallCoClasses(install, ThisModulePath(), VlServerClasses::entries, VlServerClasses::count); \
  }
