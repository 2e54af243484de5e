#include "client/common/interfmanager/interfmanager.h"

#include "client/common/config/config.h"
#include "client/common/interfmanager/httpclient.h"
#include "client/common/log/log.h"

namespace {

std::mutex g_instanceLock;
CInterfManager* g_instance = nullptr;

}  // namespace

CInterfManager* CInterfManager::GetInstance() {
  std::lock_guard<std::mutex> hold(g_instanceLock);
  if (!g_instance) g_instance = new CInterfManager();
  return g_instance;
}

void CInterfManager::FreeInstance() {
  std::lock_guard<std::mutex> hold(g_instanceLock);
  delete g_instance;
  g_instance = nullptr;
}

template <typename Try>
BOOL CInterfManager::Run(const wchar_t* name, Try&& attempt) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  VL_LOG_ENTER_AS(std::wstring(L"CInterfManager::") + name);
  BOOL ok = FALSE;
  int tries = 0;
  while (!ok && tries < kMaxTries) {
    ++tries;
    CHttpClient client;
    ok = attempt(client);
    if (!ok && client.ReachedService()) break;  // it may have been received: never send it twice
    if (!ok && client.GetLastOutcome() == HTTP_OUTCOME_LOCAL_ERROR) break;  // a local file failed
  }
  m_lastTries = tries;
  return ok;
}

BOOL CInterfManager::PostData(const std::wstring& request, std::wstring& response) {
  return Run(L"PostData", [&](CHttpClient& client) {
    return client.GetResponse(CConfig::GetInstance()->GetInterfUrl(), request, response);
  });
}

BOOL CInterfManager::PostData(const std::wstring& url, const std::wstring& request, std::wstring& response) {
  return Run(L"PostData", [&](CHttpClient& client) { return client.GetResponse(url, request, response); });
}

BOOL CInterfManager::PostJsonData(const std::wstring& url, const std::wstring& json, std::wstring& response) {
  return Run(L"PostJsonData", [&](CHttpClient& client) { return client.GetResponseWithJson(url, json, response); });
}

BOOL CInterfManager::GetData(const std::wstring& url, std::wstring& response) {
  return Run(L"GetData", [&](CHttpClient& client) { return client.Get(url, response); });
}

BOOL CInterfManager::UploadFile(const std::wstring& filePath, std::wstring& response) {
  return Run(L"UploadFile", [&](CHttpClient& client) {
    return client.UploadFile(CConfig::GetInstance()->GetUploadUrl(), filePath, response);
  });
}

BOOL CInterfManager::DownLoadFile(const std::wstring& url, const std::wstring& localPath) {
  return Run(L"DownLoadFile", [&](CHttpClient& client) { return client.Download(url, localPath); });
}
