// The service door of the bench build of the web package: every exchange is answered at once
// in this process with an empty success ({"head":{"code":0},"body":{}}), so the bench measures
// the package's own work. Linked before the real door's library, which is then not used.
#include "client/common/interfmanager/interfmanager.h"

namespace {
const wchar_t kEmptySuccess[] = L"{\"head\":{\"code\":0,\"msg\":\"\"},\"body\":{}}";
}  // namespace

CInterfManager* CInterfManager::GetInstance() {
  static CInterfManager* manager = new CInterfManager;
  return manager;
}

// The bench's door lives as long as the process.
void CInterfManager::FreeInstance() {}

BOOL CInterfManager::PostData(const std::wstring&, std::wstring& response) {
  response = kEmptySuccess;
  return TRUE;
}

BOOL CInterfManager::PostData(const std::wstring&, const std::wstring&, std::wstring& response) {
  response = kEmptySuccess;
  return TRUE;
}

BOOL CInterfManager::PostJsonData(const std::wstring&, const std::wstring&, std::wstring& response) {
  response = kEmptySuccess;
  return TRUE;
}

BOOL CInterfManager::GetData(const std::wstring&, std::wstring& response) {
  response = kEmptySuccess;
  return TRUE;
}

BOOL CInterfManager::UploadFile(const std::wstring&, std::wstring& response) {
  response += L"{\"code\":0,\"file\":\"\"}";
  return TRUE;
}

BOOL CInterfManager::DownLoadFile(const std::wstring&, const std::wstring&) { return FALSE; }
