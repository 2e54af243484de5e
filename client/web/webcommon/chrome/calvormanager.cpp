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
  module_ = LoadLibraryA(library_path.c_str());
  if (!module_) {
    VL_LOG_ERROR(GetLoaderErrorText());
    return;
  }
  auto get_class_object = GetProcAddressAs<DllGetClassObjectFunction>(module_, "DllGetClassObject");
  if (!get_class_object) {
    VL_LOG_ERROR(GetLoaderErrorText());
    return;
  }
  HRESULT hr = get_class_object(CLSID_CalvorCom, IID_IClassFactory, reinterpret_cast<void**>(&factory_));
  if (FAILED(hr) || !factory_) {
    factory_ = nullptr;
    VL_LOG_ERROR("DllGetClassObject Failed, ErrCode:" + std::to_string(GetLastError()));
    return;
  }
  hr = factory_->CreateInstance(nullptr, IID_ICalvorCom, reinterpret_cast<void**>(&bridge_));
  if (FAILED(hr)) {
    bridge_ = nullptr;
    VL_LOG_ERROR("CreateInstance Failed, ErrCode:" + HexCode(hr));
  }
}

CCalvorManager::~CCalvorManager() {
  VL_LOG_ENTER();
  if (bridge_) bridge_->Release();
  if (factory_) factory_->Release();
  if (module_) FreeLibrary(module_);
}

bool CCalvorManager::Exchange(const std::string& request, std::string* reply) {
  if (!bridge_) return false;
  CComBSTR text(Utf8ToWide(request));
  CComBSTR answer;
  HRESULT hr = bridge_->SendJson(text, &answer);
  *reply = answer.ToUtf8();
  if (observer_) observer_(request, *reply);
  return SUCCEEDED(hr) && !reply->empty();
}
