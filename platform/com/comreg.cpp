// Registration of in-process server classes in the registry store.
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/com/smartptr.h"

namespace {

const std::wstring kRoot = HKEY_CLASSES_ROOT_PATH L"\\";

std::wstring VersionedProgId(const CoClassInfo& info) {
  return info.version ? std::wstring(info.progId) + L"." + std::to_wstring(info.version) : std::wstring(info.progId);
}

const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

// The server's name: its library's file name without ".so" ("/opt/vl/Varnok.so" -> "Varnok").
std::wstring ServerName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  const std::string suffix = ".so";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.resize(name.size() - suffix.size());
  return Utf8ToWide(name);
}

std::wstring AppIdKey(const GUID& appId) { return kRoot + L"AppID\\" + GuidToString(appId); }
std::wstring ModuleAppIdKey(const std::wstring& server) { return kRoot + L"AppID\\" + server + L".so"; }

}  // namespace

HRESULT RegisterCoClasses(const std::string& path, const CoClassEntry* entries, size_t count) {
  if (path.empty()) return E_INVALIDARG;
  const std::wstring server = ServerName(path);
  CRegistryEdit edit;
  for (size_t i = 0; i < count; ++i) {
    const CoClassInfo& info = *entries[i].info;
    const std::wstring clsid = GuidToString(info.clsid);
    const std::wstring classKey = kRoot + L"CLSID\\" + clsid;
    edit.DeleteKey(classKey);  // nothing of an older registration stays behind
    edit.SetString(classKey, L"", Text(info.description));
    if (info.programmable) edit.SetString(classKey + L"\\Programmable", L"", L"");
    edit.SetString(classKey + L"\\InprocServer32", L"", Utf8ToWide(path));
    if (info.threadingModel) edit.SetString(classKey + L"\\InprocServer32", L"ThreadingModel", info.threadingModel);
    if (info.typeLib != GUID_NULL) edit.SetString(classKey + L"\\TypeLib", L"", GuidToString(info.typeLib));
    if (info.classVersion) edit.SetString(classKey + L"\\Version", L"", info.classVersion);
    if (info.appId != GUID_NULL) {
      edit.SetString(classKey, L"AppID", GuidToString(info.appId));
      edit.SetString(AppIdKey(info.appId), L"", server);
      edit.SetString(ModuleAppIdKey(server), L"AppID", GuidToString(info.appId));
    }
    if (!info.progId) continue;
    const std::wstring versioned = VersionedProgId(info);
    edit.SetString(classKey + L"\\ProgID", L"", versioned);
    edit.SetString(classKey + L"\\VersionIndependentProgID", L"", info.progId);
    edit.SetString(kRoot + versioned, L"", Text(info.description));
    edit.SetString(kRoot + versioned + L"\\CLSID", L"", clsid);
    if (info.version) {
      edit.SetString(kRoot + info.progId, L"", Text(info.description));
      edit.SetString(kRoot + info.progId + L"\\CLSID", L"", clsid);
      edit.SetString(kRoot + info.progId + L"\\CurVer", L"", versioned);
    }
  }
  return RegistryApply(edit);
}

HRESULT UnregisterCoClasses(const CoClassEntry* entries, size_t count) {
  const std::string library = ModulePathOf(entries);
  const std::wstring server = library.empty() ? std::wstring() : ServerName(library);
  CRegistryEdit edit;
  for (size_t i = 0; i < count; ++i) {
    const CoClassInfo& info = *entries[i].info;
    const std::wstring clsid = GuidToString(info.clsid);
    edit.DeleteKey(kRoot + L"CLSID\\" + clsid);
    // An AppID may be shared by two servers: its keys go only while they still name this one.
    if (info.appId != GUID_NULL && !server.empty()) {
      edit.DeleteKeyIfValue(AppIdKey(info.appId), L"", L"", server);
      edit.DeleteKeyIfValue(ModuleAppIdKey(server), L"", L"AppID", GuidToString(info.appId));
    }
    if (!info.progId) continue;
    // A ProgID goes only while it still names this class.
    edit.DeleteKeyIfValue(kRoot + VersionedProgId(info), L"CLSID", L"", clsid);
    if (info.version) edit.DeleteKeyIfValue(kRoot + info.progId, L"CLSID", L"", clsid);
  }
  return RegistryApply(edit);
}

HRESULT InstallCoClasses(BOOL install, const std::string& path, const CoClassEntry* entries, size_t count) {
  if (!install) return UnregisterCoClasses(entries, count);
  HRESULT hr = RegisterCoClasses(path, entries, count);
  if (SUCCEEDED(hr)) return hr;
  CComPtr<IErrorInfo> cause;
  GetErrorInfo(0, &cause);
  UnregisterCoClasses(entries, count);
  SetErrorInfo(0, cause);
  return hr;
}
