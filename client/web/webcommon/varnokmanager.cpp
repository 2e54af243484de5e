#include "client/web/webcommon/varnokmanager.h"

#include <mutex>

#include "client/common/log/log.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/com/unknown.h"

namespace {

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

}  // namespace

namespace {

std::mutex g_instanceLock;
CVarnokManager* g_instance = nullptr;

}  // namespace

CVarnokManager* CVarnokManager::GetInstance() {
  std::lock_guard<std::mutex> hold(g_instanceLock);
  if (!g_instance) g_instance = new CVarnokManager(ThisModuleFolder() + "/Varnok.so");
  return g_instance;
}

void CVarnokManager::FreeInstance() {
  std::lock_guard<std::mutex> hold(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

CVarnokManager::CVarnokManager(const std::string& library_path) {
  VL_LOG_ENTER();
  m_module = LoadLibraryA(library_path.c_str());
  if (!m_module) {
    VL_LOG_ERROR("loadlibrary Varnok.so failed: " + GetLoaderErrorText());
    return;
  }
  auto get_class_object = GetProcAddressAs<DllGetClassObjectFunction>(m_module, "DllGetClassObject");
  if (!get_class_object) {
    VL_LOG_ERROR("DllGetClassObject failed.");
    return;
  }
  if (FAILED(get_class_object(CLSID_VarnokCom, IID_IClassFactory, reinterpret_cast<void**>(&m_factory)))) {
    m_factory = nullptr;
    return;
  }
  if (FAILED(m_factory->CreateInstance(nullptr, IID_OF(IVarnokCom), reinterpret_cast<void**>(&m_proxy)))) {
    m_proxy = nullptr;
    VL_LOG_ERROR("CreateInstance failed.");
  }
}

CVarnokManager::~CVarnokManager() {
  if (m_proxy) m_proxy->Release();
  if (m_factory) m_factory->Release();
  if (m_module) FreeLibrary(m_module);
  m_proxy = nullptr;
  m_factory = nullptr;
  m_module = nullptr;
}
