#pragma once
// CConfig: the process-wide store of the local settings in "<module folder>/Config/Config.xml"
// (service addresses, language, log level, the signed-in account, the intranet project and
// user, the browsers and the run option error_handling). The file is read once, when the
// store is created; the getters hand out copies of what was read. A few operations open
// the file afresh to read or change one element and save it at once.
//
// Writers serialise on a lock shared by the threads of this process and, through the
// Config folder, by other processes, so no writer loses another's change; saving replaces
// the file atomically. A file that cannot be parsed is reported and never overwritten.
// Failures are logged (the re-opening operations at FATAL).
#include <mutex>
#include <string>
#include <vector>

#include "client/common/config/errorhandling.h"
#include "platform/base/types.h"

class CHashMap;

class CConfig {
 public:
  // The store of this module, created (and loaded) on first use. A log line written while it
  // loads does not reach the usage-event reporter, which itself reads the store.
  static CConfig* GetInstance();
  // Frees the store at the deliverable's exit; the next GetInstance loads it anew.
  static void FreeInstance();

  // A store over the module's Config.xml.
  CConfig();
  // A store over another file, for tests and tools.
  explicit CConfig(const std::wstring& configFile);
  ~CConfig() = default;
  CConfig(const CConfig&) = delete;
  CConfig& operator=(const CConfig&) = delete;

  // The folder of the module that holds this code (a library's own folder).
  static std::wstring GetModuleDir();
  std::wstring GetConfigFile() const { return m_file; }

  std::wstring GetInterfUrl() const { return Get(m_interfUrl); }
  std::wstring GetUploadUrl() const { return Get(m_uploadUrl); }
  std::wstring GetReportUrl() const { return Get(m_reportUrl); }
  std::wstring GetStartReportUrl() const { return Get(m_startReportUrl); }
  std::wstring GetUpdateReportUrl() const { return Get(m_updateReportUrl); }
  std::wstring GetStopReportUrl() const { return Get(m_stopReportUrl); }
  std::wstring GetVerifyCodeUrl() const { return Get(m_verifyCodeUrl); }
  std::wstring GetEmailVerifyCodeUrl() const { return Get(m_emailVerifyCodeUrl); }
  std::wstring GetLoginUrl() const { return Get(m_loginUrl); }
  std::wstring GetNewProjectUrl() const { return Get(m_newProjectUrl); }
  std::wstring GetGetProjectUrl() const { return Get(m_getProjectUrl); }
  std::wstring GetUpdateProjectUrl() const { return Get(m_updateProjectUrl); }
  std::wstring GetStatisticsUrl() const { return Get(m_statisticsUrl); }
  std::wstring GetCurrentVersion() const { return Get(m_currentVersion); }
  std::wstring GetChangeLog() const { return Get(m_changeLog); }
  std::wstring GetLogLevel() const { return Get(m_logLevel); }
  std::wstring GetIntranet() const { return Get(m_intranet); }
  std::wstring GetProjectId() const { return Get(m_projectId); }
  std::wstring GetProjectName() const { return Get(m_projectName); }
  std::wstring GetUserId() const { return Get(m_userId); }
  std::wstring GetLoginMobile() const { return Get(m_mobile); }
  int GetErrorHandling() const;  // the number as stored (the run page's selection)
  EErrorHandling GetErrorHandlingMode() const;
  // Appends every web element name, in document order.
  void GetWebElements(std::vector<std::wstring>& names) const;

  // Read from the file, not from the store.
  BOOL GetLanguage(std::wstring& language);
  // `runtime` of //root/BROWSER, and each item's name and path (a later item of the same
  // name replaces an earlier one).
  BOOL GetBrowsers(std::wstring& runtime, CHashMap& browsers);
  // The selected browser and its path (empty when no item bears its name).
  BOOL GetRuntimeBrowser(std::wstring& name, std::wstring& path);

  // Written to the file at once.
  void SaveLoginMobile(const std::wstring& mobile);
  void SetLoginMobile(const std::wstring& mobile);  // also the stored account
  BOOL SetBrowserPath(const std::wstring& browserName, const std::wstring& path);
  BOOL UpdateBrowserPath(const std::wstring& browserName, const std::wstring& path);
  BOOL SetLanguage(const std::wstring& language);  // the stored language stays as loaded
  BOOL SetRuntimeBrowser(const std::wstring& browserName);
  BOOL SetErrorHandling(int value);  // also the stored value, once saved

 private:
  struct Edit;
  void Load();
  std::wstring Get(const std::wstring& field) const;
  BOOL EditElement(const Edit& edit);

  std::wstring m_file;
  mutable std::mutex m_lock;  // guards the stored values
  std::wstring m_interfUrl, m_uploadUrl, m_reportUrl, m_startReportUrl, m_updateReportUrl, m_stopReportUrl;
  std::wstring m_verifyCodeUrl, m_emailVerifyCodeUrl, m_loginUrl, m_newProjectUrl, m_getProjectUrl;
  std::wstring m_updateProjectUrl, m_logLevel, m_intranet, m_projectId, m_userId, m_projectName;
  std::wstring m_statisticsUrl, m_language, m_currentVersion, m_changeLog, m_mobile;
  std::vector<std::wstring> m_webElements;
  int m_errorHandling = 0;
};
