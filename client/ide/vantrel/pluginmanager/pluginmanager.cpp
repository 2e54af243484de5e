#include "client/ide/vantrel/pluginmanager/pluginmanager.h"

#include <wx/app.h>

#include <filesystem>
#include <mutex>

#include "client/common/log/log.h"
#include "client/web/lumbrel/app/ivlplugin.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"

namespace {

std::mutex g_lock;
CPluginManager* g_instance = nullptr;

}  // namespace

CPluginManager* CPluginManager::Instance() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_instance) g_instance = new CPluginManager;
  return g_instance;
}

void CPluginManager::FreeInstance() {
  CPluginManager* instance;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    instance = g_instance;
    g_instance = nullptr;
  }
  delete instance;
}

CPluginManager::~CPluginManager() { Unload(); }

std::string CPluginManager::PluginPath() { return ThisModuleFolder() + "/Lumbrel.so"; }

BOOL CPluginManager::Load() {
  VL_LOG_ENTER();
  if (m_plugin) return TRUE;
  const std::string path = PluginPath();
  m_module = LoadLibraryA(path.c_str());
  if (!m_module) {
    VL_LOG_ERROR("the web plug-in cannot be loaded: " + GetLoaderErrorText());
    return FALSE;
  }
  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  auto getClassObject = GetProcAddressAs<GetClassObject>(m_module, "DllGetClassObject");
  IClassFactory* factory = nullptr;
  HRESULT hr =
      getClassObject ? getClassObject(CLSID_VlPlugin, IID_IClassFactory, reinterpret_cast<void**>(&factory)) : E_FAIL;
  if (SUCCEEDED(hr)) {
    hr = factory->CreateInstance(nullptr, IID_IVlPlugin, reinterpret_cast<void**>(&m_plugin));
    factory->Release();
  }
  if (FAILED(hr) || !m_plugin) {
    VL_LOG_ERROR(path + ": the plug-in object cannot be created (" + std::to_string(static_cast<unsigned>(hr)) + ")");
    m_plugin = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CPluginManager::Unload() {
  if (m_plugin) {
    m_plugin->Uninitialize();  // the plug-in's application ends: the next load starts it afresh
    m_plugin->Release();
    m_plugin = nullptr;
  }
  if (m_module) {
    // Events and deletions the plug-in's windows left queued still run its code: they are
    // handled before the library goes.
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    FreeLibrary(m_module);
    m_module = nullptr;
  }
}

std::string CPluginManager::FindPlugin() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ThisModuleFolder() + "/plugin", error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0 && entry.is_regular_file(error))
      return entry.path().string();
  }
  return std::string();
}

HRESULT CPluginManager::SetText(const std::wstring& text) {
  if (!m_plugin) return NoPlugin("SetText");
  CComBSTR value(text);
  return m_plugin->SetText(value);
}

HRESULT CPluginManager::NoPlugin(const char* operation) const {
  VL_LOG_ERROR(std::string(operation) + ": the web plug-in is not loaded");
  return E_NOINTERFACE;
}

HRESULT CPluginManager::SetMainWindow(HWND frame) {
  if (!m_plugin) return NoPlugin("SetMainWindow");
  return m_plugin->SetMainWindow(HandleToLong(frame));
}

HRESULT CPluginManager::BeginRecord(HWND receiver) {
  if (!m_plugin) return NoPlugin("BeginRecord");
  return m_plugin->BeginRecord(HandleToLong(receiver));
}

HRESULT CPluginManager::AddStep(const char* operation, HRESULT (IVlPlugin::*dialog)(BSTR*, BSTR*),
                                std::wstring* objectXml, std::wstring* stepText) {
  objectXml->clear();
  stepText->clear();
  if (!m_plugin) return NoPlugin(operation);
  CComBSTR xml, step;
  const HRESULT hr = (m_plugin->*dialog)(&xml, &step);
  if (hr != S_OK) return hr;
  *objectXml = xml.ToWide();
  *stepText = step.ToWide();
  return S_OK;
}

HRESULT CPluginManager::AddOperation(std::wstring* objectXml, std::wstring* stepText) {
  return AddStep("AddOperation", &IVlPlugin::AddOperation, objectXml, stepText);
}

HRESULT CPluginManager::AddCheckPoint(std::wstring* objectXml, std::wstring* stepText) {
  return AddStep("AddCheckPoint", &IVlPlugin::AddCheckPoint, objectXml, stepText);
}

HRESULT CPluginManager::RunCase(const std::wstring& projectId, const std::wstring& userId,
                                const std::wstring& runRequest, int runFlag) {
  if (!m_plugin) return NoPlugin("RunCase");
  CComBSTR project(projectId), user(userId), request(runRequest);
  return m_plugin->RunCase(project, user, request, runFlag);
}
