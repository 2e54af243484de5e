#pragma once
// CInterfManager: the one door through which a deliverable exchanges data with the cloud
// service. Every operation holds the process-wide lock for its whole duration, so the requests
// of one process go out one at a time, and builds a fresh CHttpClient for each try.
//
// A request is tried up to five times in a row, but only while it never reached the service
// (no connection could be made, or it could not be sent whole): once the service may have
// received it, a lost reply or a refusal ends the operation, so nothing is stored twice.
// Each operation returns TRUE only when a try succeeded (status 200 and the whole reply read,
// or the file written); senders then judge the reply text (serverjson.h).
#include <atomic>
#include <mutex>
#include <string>

#include "platform/base/types.h"

class CInterfManager {
 public:
  static constexpr int kMaxTries = 5;

  // The process-wide manager, created on first use.
  static CInterfManager* GetInstance();
  // Frees the manager, if it exists (a package's shut-down); no request may be under way.
  static void FreeInstance();

  // Form POST (CHttpClient::GetResponse) to the configured INTERF_URL, read anew for every try.
  // The reply text is stored whatever the status; it stays as passed in when no reply came.
  BOOL PostData(const std::wstring& request, std::wstring& response);
  // The same on the given address.
  BOOL PostData(const std::wstring& url, const std::wstring& request, std::wstring& response);
  // JSON POST; the reply text is stored only on status 200.
  BOOL PostJsonData(const std::wstring& url, const std::wstring& json, std::wstring& response);
  // GET; the reply text is stored only on status 200.
  BOOL GetData(const std::wstring& url, std::wstring& response);
  // Multipart upload to the configured UPLOAD_URL; on success the reply ({"code":0,"file":…})
  // is appended to `response`.
  BOOL UploadFile(const std::wstring& filePath, std::wstring& response);
  // Download into a local file (replaced only by a complete reply).
  BOOL DownLoadFile(const std::wstring& url, const std::wstring& localPath);

  // Tries made by the last operation of this process (for diagnostics and tests).
  int GetLastTryCount() const { return m_lastTries; }

 private:
  CInterfManager() = default;
  template <typename Try>
  BOOL Run(const wchar_t* name, Try&& attempt);

  std::recursive_mutex m_lock;
  std::atomic<int> m_lastTries{0};
};
