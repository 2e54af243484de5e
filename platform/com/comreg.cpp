// Registration of in-process server classes in the registry store.
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/base/wide.h"

namespace {

const std::wstring kRoot = HKEY_CLASSES_ROOT_PATH L"\\";

std::wstring VersionedProgId(const CoClassInfo& info) {
  return info.version ? std::wstring(info.progId) + L"." + std::to_wstring(info.version) : std::wstring(info.progId);
}

const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

}  // namespace

HRESULT RegisterCoClasses(const std::string& path, const CoClassEntry* entries, size_t count) {
  if (path.empty()) return E_INVALIDARG;
  CRegistryEdit edit;
  for (size_t i = 0; i < count; ++i) {
    const CoClassInfo& info = *entries[i].info;
    const std::wstring clsid = GuidToString(info.clsid);
    const std::wstring classKey = kRoot + L"CLSID\\" + clsid;
    edit.DeleteKey(classKey);  // nothing of an older registration stays behind
    edit.SetString(classKey, L"", Text(info.description));
    edit.SetString(classKey + L"\\InprocServer32", L"", Utf8ToWide(path));
    if (info.threadingModel) edit.SetString(classKey + L"\\InprocServer32", L"ThreadingModel", info.threadingModel);
    if (info.typeLib != GUID_NULL) edit.SetString(classKey + L"\\TypeLib", L"", GuidToString(info.typeLib));
    if (info.appId != GUID_NULL) {
      edit.SetString(classKey, L"AppID", GuidToString(info.appId));
      edit.SetString(kRoot + L"AppID\\" + GuidToString(info.appId), L"", Text(info.description));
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
  CRegistryEdit edit;
  for (size_t i = 0; i < count; ++i) {
    const CoClassInfo& info = *entries[i].info;
    const std::wstring clsid = GuidToString(info.clsid);
    edit.DeleteKey(kRoot + L"CLSID\\" + clsid);
    if (info.appId != GUID_NULL) edit.DeleteKey(kRoot + L"AppID\\" + GuidToString(info.appId));
    if (!info.progId) continue;
    // A ProgID goes only while it still names this class.
    edit.DeleteKeyIfValue(kRoot + VersionedProgId(info), L"CLSID", L"", clsid);
    if (info.version) edit.DeleteKeyIfValue(kRoot + info.progId, L"CLSID", L"", clsid);
  }
  return RegistryApply(edit);
}
