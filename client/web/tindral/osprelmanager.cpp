#include "client/web/tindral/osprelmanager.h"

#include <mutex>

#include "platform/base/module.h"
#include "platform/com/cocreate.h"

COsprelManager* COsprelManager::GetInstance() {
  static std::once_flag once;
  static COsprelManager* instance = nullptr;
  std::call_once(once, [] { instance = new COsprelManager; });
  return instance;
}

COsprelManager::COsprelManager() {
  // A server that cannot be made leaves no interface; the callers log what they miss.
  if (FAILED(CoCreateInstanceFromLibrary(ThisModuleFolder() + "/Osprel.so", CLSID_StandardWindows, nullptr,
                                         IID_OF(IStandardWindows), reinterpret_cast<void**>(&m_server))))
    m_server.Release();
}
