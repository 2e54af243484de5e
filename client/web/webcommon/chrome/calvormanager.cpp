#include "client/web/webcommon/chrome/calvormanager.h"

#include <cstdio>
#include <mutex>

#include "client/common/log/log.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"

namespace {

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);

std::string HexCode(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

CCalvorManager* CCalvorManager::GetInstance() {
  static std::once_flag once;
  static CCalvorManager* instance = nullptr;
  std::call_once(once, [] { instance = new CCalvorManager(ThisModuleFolder() + "/Calvor.so"); });
  return instance;
}

CCalvorManager::CCalvorManager(const std::string& library_path) {
  VL_LOG_ENTER();
  m_module = LoadLibraryA(library_path.c_str());
  if (!m_module) {
    VL_LOG_ERROR(GetLoaderErrorText());
    return;
  }
  auto get_class_object = GetProcAddressAs<DllGetClassObjectFunction>(m_module, "DllGetClassObject");
  if (!get_class_object) {
    VL_LOG_ERROR(GetLoaderErrorText());
    return;
  }
  HRESULT hr = get_class_object(CLSID_CalvorCom, IID_IClassFactory, reinterpret_cast<void**>(&m_factory));
  if (FAILED(hr) || !m_factory) {
    m_factory = nullptr;
    VL_LOG_ERROR("DllGetClassObject Failed, ErrCode:" + std::to_string(GetLastError()));
    return;
  }
  hr = m_factory->CreateInstance(nullptr, IID_ICalvorCom, reinterpret_cast<void**>(&m_bridge));
  if (FAILED(hr)) {
    m_bridge = nullptr;
    VL_LOG_ERROR("CreateInstance Failed, ErrCode:" + HexCode(hr));
  }
}

CCalvorManager::~CCalvorManager() {
  VL_LOG_ENTER();
  if (m_bridge) m_bridge->Release();
  if (m_factory) m_factory->Release();
  if (m_module) FreeLibrary(m_module);
}

bool CCalvorManager::Exchange(const std::string& request, std::string* reply) {
  if (!m_bridge) return false;
  CComBSTR text(Utf8ToWide(request));
  CComBSTR answer;
  HRESULT hr = m_bridge->SendJson(text, &answer);
  *reply = answer.ToUtf8();
  if (m_observer) m_observer(request, *reply);
  return SUCCEEDED(hr) && !reply->empty();
}
