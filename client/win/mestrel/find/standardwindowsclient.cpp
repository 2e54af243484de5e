#include "client/win/mestrel/find/standardwindowsclient.h"

#include "client/common/log/log.h"
#include "client/win/mestrel/report/configcheck.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"

namespace {
CStandardWindowsClient* g_client = nullptr;
}

CStandardWindowsClient* CStandardWindowsClient::GetInstance() {
  if (!g_client) g_client = new CStandardWindowsClient;
  return g_client;
}

void CStandardWindowsClient::Shutdown() {
  delete g_client;
  g_client = nullptr;
}

CStandardWindowsClient::CStandardWindowsClient() {
  CheckPackageConfig();
  const std::string path = ThisModuleFolder() + "/Osprel.so";
  m_module = LoadLibraryA(path.c_str());
  if (!m_module) {
    VL_LOG_ERROR(L"未找到Osprel.dll插件，请联系技术人员: " + Utf8ToWide(GetLoaderErrorText()));
    return;
  }
  auto getClassObject = GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(m_module, "DllGetClassObject");
  CComPtr<IClassFactory> factory;
  if (!getClassObject ||
      FAILED(getClassObject(CLSID_StandardWindows, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
      !factory ||
      FAILED(factory->CreateInstance(nullptr, IID_OF(IStandardWindows), reinterpret_cast<void**>(&m_server)))) {
    VL_LOG_ERROR(L"the Windows object server cannot be created from " + Utf8ToWide(path));
    m_server.Release();
  }
}

CStandardWindowsClient::~CStandardWindowsClient() {
  m_server.Release();
  if (m_module) FreeLibrary(m_module);
}
