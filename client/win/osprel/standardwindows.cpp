// Osprel.so: the Windows object server. One class, StandardWindows, describes one native
// window for the desktop test objects and the recorder; the exports create it without
// registration (DllGetClassObject) and register it for creation by ProgID.
#include <string>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/win/osprel/identsettings.h"
#include "client/win/osprel/istandardwindows.h"
#include "client/win/osprel/objectdescription.h"
#include "client/win/osprel/windowattributes.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/com/server.h"
#include "platform/user/winuser.h"

namespace {

HRESULT Fail(HRESULT hr, const std::wstring& cause) {
  VL_LOG_ERROR(cause);
  return SetComErrorInfo(hr, L"Osprel", cause.c_str(), IID_IStandardWindows);
}

HWND HandleOf(LONG value) { return LongToHwnd(value); }

class CStandardWindows : public CComObjectRoot,
                         public CDispatchImpl<IStandardWindows>,
                         public CSupportErrorInfoImpl<IStandardWindows> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_StandardWindows, L"Osprel.StandardWindows", 1,           L"StandardWindows Class",
      L"Apartment",          LIBID_OsprelLib,           APPID_Osprel};
  using Interfaces = InterfaceList<IStandardWindows, ISupportErrorInfo>;

  // Each object reads the settings anew; a missing file leaves it usable for single
  // attributes and names.
  HRESULT FinalConstruct() {
    m_settings.Read(Utf8ToWide(ThisModuleFolder() + "/ObjectIdentification.xml"));
    return S_OK;
  }
  void FinalRelease() { m_settings.Clear(); }

  STDMETHODIMP GetObjectAttr(LONG lWnd, BSTR name, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    *value = SysAllocStringView(GetWindowAttribute(HandleOf(lWnd), std::wstring(BstrView(name))));
    return *value ? S_OK : E_OUTOFMEMORY;
  }

  STDMETHODIMP GetObjectAttrs(LONG lWnd, BSTR* xml) override {
    if (!xml) return E_POINTER;
    *xml = nullptr;
    HWND hwnd = HandleOf(lWnd);
    // 0 and menu handles stand for the menus.
    bool menu = lWnd == 0 || IsMenu(reinterpret_cast<HMENU>(hwnd));
    int kind = menu ? OBJECT_TYPE_WINMENU : GetObjectType(hwnd);
    if (!menu && !IsWindow(hwnd))
      return Fail(E_INVALIDARG, L"GetObjectAttrs: " + std::to_wstring(lWnd) + L" is not a window");
    const std::wstring& entry = m_settings.EntryOf(kind);
    if (entry.empty())
      return Fail(E_FAIL, std::wstring(L"GetObjectAttrs: ObjectIdentification.xml has no entry for ") + KindName(kind));
    std::wstring description;
    if (!BuildObjectXml(hwnd, entry, KindName(kind), &description))
      return Fail(E_FAIL, L"GetObjectAttrs: the description of the window cannot be built");
    *xml = SysAllocStringView(description);
    return *xml ? S_OK : E_OUTOFMEMORY;
  }

  STDMETHODIMP GetObjectIdentAttrs(LONG lParentWnd, LONG lWnd, BSTR bstrXml, BSTR* xml) override {
    if (!xml) return E_POINTER;
    *xml = nullptr;
    if (!bstrXml) return Fail(E_INVALIDARG, L"GetObjectIdentAttrs: no description given");
    std::wstring description;
    if (!BuildIdentXml(HandleOf(lParentWnd), HandleOf(lWnd), std::wstring(BstrView(bstrXml)), &description))
      return Fail(E_INVALIDARG, L"GetObjectIdentAttrs: the description given is not a window's description");
    *xml = SysAllocStringView(description);
    return *xml ? S_OK : E_OUTOFMEMORY;
  }

  STDMETHODIMP GetObjectName(LONG lWnd, BSTR* value) override {
    if (!value) return E_POINTER;
    *value = nullptr;
    *value = SysAllocStringView(BuildObjectName(HandleOf(lWnd)));
    return *value ? S_OK : E_OUTOFMEMORY;
  }

 private:
  CIdentSettings m_settings;
};

using OsprelClasses = CoClassTable<CStandardWindows>;

}  // namespace

extern "C" VL_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
  return ServerGetClassObject(OsprelClasses::entries, OsprelClasses::count, clsid, iid, ppv);
}

extern "C" VL_EXPORT HRESULT DllCanUnloadNow() { return ModuleLockCount() <= 0 ? S_OK : E_FAIL; }

extern "C" VL_EXPORT HRESULT DllRegisterServer() {
  return RegisterCoClasses(ThisModulePath(), OsprelClasses::entries, OsprelClasses::count);
}

extern "C" VL_EXPORT HRESULT DllUnregisterServer() {
  return UnregisterCoClasses(OsprelClasses::entries, OsprelClasses::count);
}

extern "C" VL_EXPORT HRESULT DllInstall(BOOL install, LPCWSTR) {
  return InstallCoClasses(install, ThisModulePath(), OsprelClasses::entries, OsprelClasses::count);
}
