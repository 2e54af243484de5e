#include "client/web/lumbrel/record/recordmanager.h"

#include <sys/stat.h>

#include <cstdio>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/web/tindral/tindralmessages.h"
#include "platform/base/wide.h"
#include "platform/com/loader.h"
#include "platform/user/winuser.h"

namespace {

CRecordManager* g_instance = nullptr;

std::string HexCode(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(hr));
  return text;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

CRecordManager* CRecordManager::GetInstance() {
  if (!g_instance) g_instance = new CRecordManager;
  return g_instance;
}

void CRecordManager::FreeInstance() {
  if (!g_instance) return;
  g_instance->ReleaseRecorder();
  delete g_instance;
  g_instance = nullptr;
}

HRESULT CRecordManager::Init() {
  m_recorder.Release();
  const std::string path = WideToUtf8(CConfig::GetModuleDir()) + "/Tindral.so";
  if (!IsRegularFile(path)) {
    VL_LOG_ERROR("can not find tindral.dll file");
    return E_FAIL;
  }
  if (!m_library) {
    m_library = LoadLibraryA(path.c_str());
    if (!m_library) VL_LOG_ERROR("the recorder library cannot be loaded: " + GetLoaderErrorText());
  }
  if (m_library && !m_factory) {
    auto getClassObject = GetProcAddressAs<HRESULT (*)(REFCLSID, REFIID, void**)>(m_library, "DllGetClassObject");
    if (getClassObject) getClassObject(CLSID_TindralCom, IID_IClassFactory, reinterpret_cast<void**>(&m_factory));
  }
  if (m_factory) {
    if (FAILED(m_factory->CreateInstance(nullptr, IID_ITindralCom, reinterpret_cast<void**>(&m_recorder))))
      return E_FAIL;
  }
  if (!m_recorder) {
    VL_LOG_ERROR("get tindralcom failed.");
    return E_FAIL;
  }
  m_recorder->SetCallBackHwnd(static_cast<LONG>(reinterpret_cast<intptr_t>(m_owner)));
  return S_OK;
}

BOOL CRecordManager::StartTindral() {
  VL_LOG_ENTER();
  HRESULT hr = Init();
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"初始化ITindral组件失败，错误码：" + Utf8ToWide(HexCode(hr)));
    return FALSE;
  }
  LONG window = 0;
  hr = m_recorder->GetRecordHwnd(&window);
  if (hr != S_OK || !window) {
    VL_LOG_ERROR("GetRecordHwnd Failed. hr=" + HexCode(hr));
    return FALSE;
  }
  return PostMessage(LongToHwnd(window), WM_BEGIN_RECORD, 0, 0);
}

BOOL CRecordManager::PauseRecord() {
  VL_LOG_ENTER();
  return PostToRecorder(WM_PAUSE_RECORD, "GetRecordHwnd Failed");
}

BOOL CRecordManager::ResumeRecord() {
  VL_LOG_ENTER();
  return PostToRecorder(WM_RESUME_RECORD, "GetRecordHwnd Failed");
}

BOOL CRecordManager::StopRecord() {
  VL_LOG_ENTER();
  return PostToRecorder(WM_END_RECORD, "get record hwnd failed ：");
}

BOOL CRecordManager::PostToRecorder(UINT message, const char* failure) {
  if (!m_recorder) return TRUE;
  LONG window = 0;
  HRESULT hr = m_recorder->GetRecordHwnd(&window);
  if (hr != S_OK || !window) {
    VL_LOG_ERROR(std::string(failure) + HexCode(hr));
    return FALSE;
  }
  return PostMessage(LongToHwnd(window), message, 0, 0);
}

HWND CRecordManager::RecorderWindow() const {
  LONG window = 0;
  return m_recorder && m_recorder->GetRecordHwnd(&window) == S_OK ? LongToHwnd(window) : nullptr;
}

void CRecordManager::ReleaseRecorder() {
  m_recorder.Release();
  m_factory.Release();
}
