// The class objects this process registered itself (CoRegisterClassObject).
#include <map>
#include <mutex>

#include "platform/com/classtable.h"
#include "platform/com/cocreate.h"
#include "platform/com/smartptr.h"

namespace {

struct Registered {
  CLSID clsid;
  DWORD context;
  CComPtr<IUnknown> factory;
};

std::mutex g_mutex;
DWORD g_nextCookie = 1;
// Never destroyed: a library may revoke its class while the process exits.
std::map<DWORD, Registered>& Table() {
  static auto* table = new std::map<DWORD, Registered>();
  return *table;
}

}  // namespace

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD, DWORD* cookie) {
  if (!factory || !cookie || !context) return E_INVALIDARG;
  std::lock_guard<std::mutex> lock(g_mutex);
  *cookie = g_nextCookie++;
  Table()[*cookie] = Registered{clsid, context, factory};
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  CComPtr<IUnknown> factory;  // released without the lock
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Table().find(cookie);
  if (it == Table().end()) return CO_E_OBJNOTREG;
  factory = it->second.factory;
  Table().erase(it);
  return S_OK;
}

bool FindRegisteredClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** ppv, HRESULT* hr) {
  CComPtr<IUnknown> factory;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (const auto& [cookie, entry] : Table()) {
      if (entry.clsid == clsid && (entry.context & context)) {
        factory = entry.factory;
        break;
      }
    }
  }
  if (!factory) return false;
  *hr = factory->QueryInterface(iid, ppv);
  return true;
}
