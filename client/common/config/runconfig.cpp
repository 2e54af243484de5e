#include "client/common/config/runconfig.h"

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"

namespace {

std::mutex g_instanceLock;
CRunConfig* g_instance = nullptr;

}  // namespace

CRunConfig* CRunConfig::GetInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  if (!g_instance) g_instance = new CRunConfig();
  return g_instance;
}

void CRunConfig::FreeInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

CRunConfig::CRunConfig() = default;

BOOL CRunConfig::Load(const std::wstring& projectId) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_options = SOptions();
    m_loaded = false;
    m_projectId = projectId;
  }
  std::wstring text;
  CServerReply reply;
  if (!CInterfManager::GetInstance()->PostData(
          MakeServerRequest("GET_RUN_CONFIG", CJsonObjectText().Add("project_id", projectId)), text) ||
      !reply.Judge(text) || !reply.GetBody().isObject())
    return FALSE;

  const Json::Value& body = reply.GetBody();
  SOptions options;
  struct SKey {
    const char* name;
    int SOptions::*member;
  };
  static const SKey kKeys[] = {
      {"view_result", &SOptions::viewResult},
      {"synctime_out", &SOptions::syncTimeOut},
      {"native_event", &SOptions::nativeEvent},
      {"mouse_over", &SOptions::mouseOver},
      {"require_window_focus", &SOptions::requireWindowFocus},
      {"scroll_behavior", &SOptions::scrollBehavior},
      {"boot_up", &SOptions::bootUp},
  };
  for (const SKey& key : kKeys) {
    const Json::Value& value = body[key.name];
    if (!value.isNull()) options.*key.member = JsonValueInt(value);
  }
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_projectId != projectId) return FALSE;  // another load began meanwhile
  m_options = options;
  m_loaded = true;
  return TRUE;
}

BOOL CRunConfig::Save(const std::wstring& projectId) {
  SOptions o;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_loaded || m_projectId != projectId) {
      VL_LOG_ERROR(L"the run configuration of the project was not loaded; nothing is saved.");
      return FALSE;
    }
    o = m_options;
  }
  std::wstring request =
      MakeServerRequest("UPDATE_RUN_CONFIG", CJsonObjectText()
                                                 .Add("project_id", projectId)
                                                 .AddNumberText("view_result", o.viewResult)
                                                 .AddNumberText("synctime_out", o.syncTimeOut)
                                                 .AddNumberText("native_event", o.nativeEvent)
                                                 .AddNumberText("mouse_over", o.mouseOver)
                                                 .AddNumberText("require_window_focus", o.requireWindowFocus)
                                                 .AddNumberText("scroll_behavior", o.scrollBehavior)
                                                 .AddNumberText("boot_up", o.bootUp));
  std::wstring text;
  CServerReply reply;
  return CInterfManager::GetInstance()->PostData(request, text) && reply.Judge(text);
}

BOOL CRunConfig::IsLoaded() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_loaded;
}

int CRunConfig::Read(int SOptions::*member) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_options.*member;
}

int CRunConfig::GetViewResult() const { return Read(&SOptions::viewResult); }
int CRunConfig::GetSyncTimeOut() const { return Read(&SOptions::syncTimeOut); }
int CRunConfig::GetNativeEvent() const { return Read(&SOptions::nativeEvent); }
int CRunConfig::GetMouseOver() const { return Read(&SOptions::mouseOver); }
int CRunConfig::GetRequireWindowFocus() const { return Read(&SOptions::requireWindowFocus); }
int CRunConfig::GetScrollBehavior() const { return Read(&SOptions::scrollBehavior); }
int CRunConfig::GetBootUp() const { return Read(&SOptions::bootUp); }

void CRunConfig::SetViewResult(int value) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_options.viewResult = value;
}

void CRunConfig::SetSyncTimeOut(int seconds) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_options.syncTimeOut = seconds;
}

std::wstring CRunConfig::GetProjectId() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_projectId;
}

std::wstring CRunConfig::GetUserId() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_userId;
}

void CRunConfig::SetUserId(const std::wstring& userId) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_userId = userId;
}
