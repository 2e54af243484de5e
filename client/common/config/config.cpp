#include "client/common/config/config.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_text.h"

namespace {

std::atomic<CConfig*> g_instance{nullptr};
std::mutex g_instanceLock;
std::mutex g_writers;

// Held by every writer of Config.xml: the threads of this process take the mutex, other
// processes meet at a lock on the file's folder (the file itself is replaced on save).
class ConfigWriteLock {
 public:
  explicit ConfigWriteLock(const std::wstring& file) : m_threads(g_writers) {
    std::string path = WideToUtf8(file);
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    m_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0)
      while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~ConfigWriteLock() {
    if (m_fd >= 0) close(m_fd);  // closing releases the lock
  }
  ConfigWriteLock(const ConfigWriteLock&) = delete;
  ConfigWriteLock& operator=(const ConfigWriteLock&) = delete;

 private:
  std::lock_guard<std::mutex> m_threads;
  int m_fd = -1;
};

// Opens Config.xml afresh for one of the re-opening operations.
BOOL OpenConfig(CXml& xml, const std::wstring& file) {
  if (!CXml::IsFileExist(file)) {
    VL_LOG_FATAL(L"xml file " + file + L" is not exist.");
    return FALSE;
  }
  if (!xml.Open(file)) {
    VL_LOG_FATAL(L"open xml file failed ,file: " + file + L" .");
    return FALSE;
  }
  return TRUE;
}

}  // namespace

struct CConfig::Edit {
  std::wstring xpath;
  std::wstring missingMessage;
  std::wstring setFailedMessage;  // empty: the result of the change is not looked at
  std::wstring saveFailedMessage;
  std::function<BOOL(CXmlNode&)> apply;
};

CConfig* CConfig::GetInstance() {
  CConfig* config = g_instance.load(std::memory_order_acquire);
  if (config) return config;
  std::lock_guard<std::mutex> lock(g_instanceLock);
  config = g_instance.load(std::memory_order_relaxed);
  if (!config) {
    config = new CConfig();
    g_instance.store(config, std::memory_order_release);
  }
  return config;
}

void CConfig::FreeInstance() {
  std::lock_guard<std::mutex> lock(g_instanceLock);
  delete g_instance.exchange(nullptr);
}

CConfig::CConfig() : m_file(GetModuleDir() + L"/Config/Config.xml") { Load(); }

CConfig::CConfig(const std::wstring& configFile) : m_file(configFile) { Load(); }

std::wstring CConfig::GetModuleDir() { return Utf8ToWide(ThisModuleFolder()); }

std::wstring CConfig::Get(const std::wstring& field) const {
  std::lock_guard<std::mutex> lock(m_lock);
  return field;
}

int CConfig::GetErrorHandling() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_errorHandling;
}

EErrorHandling CConfig::GetErrorHandlingMode() const {
  switch (GetErrorHandling()) {
    case 0: return EErrorHandling::Debug;
    case 1: return EErrorHandling::SkipStep;
    case 2: return EErrorHandling::NextCase;
    default: return EErrorHandling::Other;
  }
}

void CConfig::GetWebElements(std::vector<std::wstring>& names) const {
  std::lock_guard<std::mutex> lock(m_lock);
  names.insert(names.end(), m_webElements.begin(), m_webElements.end());
}

void CConfig::Load() {
  // The usage-event reporter reads this store: lines logged while it loads stay in the log.
  CLogReportGuard noReports;
  VL_LOG_ENTER();
  if (!CXml::IsFileExist(m_file)) {
    VL_LOG_ERROR(L"can not find xml file,path = " + m_file);
    return;
  }
  CXml xml;
  if (!xml.Open(m_file)) {
    VL_LOG_ERROR(L"open config.xml failed.");
    return;
  }
  struct Address {
    const wchar_t* xpath;
    const wchar_t* message;
    std::wstring CConfig::*field;
  };
  static const Address kAddresses[] = {
      {L"//root/URL/INTERF_URL", L"interf_url not setting.", &CConfig::m_interfUrl},
      {L"//root/URL/UPLOAD_URL", L"UPLOAD_URL  not setting.", &CConfig::m_uploadUrl},
      {L"//root/URL/REPORT_URL", L"REPORT_URL  not setting.", &CConfig::m_reportUrl},
      {L"//root/URL/START_REPORT_URL", L"START_REPORT_URL  not setting.", &CConfig::m_startReportUrl},
      {L"//root/URL/UPDATE_REPORT_URL", L"UPDATE_REPORT_URL  not setting.", &CConfig::m_updateReportUrl},
      {L"//root/URL/STOP_REPORT_URL", L"STOP_REPORT_URL  not setting.", &CConfig::m_stopReportUrl},
      {L"//root/URL/VERIFY_CODE_URL", L"VERIFY_CODE_URL  not setting.", &CConfig::m_verifyCodeUrl},
      {L"//root/URL/EMAIL_VERIFY_CODE_URL", L"EMAIL_VERIFY_CODE_URL  not setting.", &CConfig::m_emailVerifyCodeUrl},
      {L"//root/URL/LOGIN_URL", L"LOGIN_URL  not setting.", &CConfig::m_loginUrl},
      {L"//root/URL/NEW_PROJECT_URL", L"NEW_PROJECT_URL  not setting.", &CConfig::m_newProjectUrl},
      {L"//root/URL/GET_PROJECT_URL", L"GET_PROJECT_URL  not setting.", &CConfig::m_getProjectUrl},
      {L"//root/URL/UPDATE_PROJECT_URL", L"UPDATE_PROJECT_URL  not setting.", &CConfig::m_updateProjectUrl},
      {L"//root/URL/STATISTICS_URL", L"STATISTICS_URL  not setting.", &CConfig::m_statisticsUrl},
      {L"//root/URL/CURRENT_VERSION", L"CURRENT_VERSION  not setting.", &CConfig::m_currentVersion},
      {L"//root/URL/CHANGE_LOG", L"CHANGE_LOG  not setting.", &CConfig::m_changeLog},
  };
  // The addresses are read in order up to the first empty one; the settings after them
  // are read whatever happened to the addresses.
  bool addressesComplete = true;
  for (const Address& a : kAddresses) {
    std::wstring url = xml.SelectSingleNode(a.xpath)->GetAttribute(L"url");
    if (url.empty()) {
      VL_LOG_ERROR(a.message);
      addressesComplete = false;
      break;
    }
    this->*a.field = url;
  }
  m_language = xml.SelectSingleNode(L"//root/RC")->GetAttribute(L"language");
  if (addressesComplete && m_language.empty()) VL_LOG_ERROR(L"RC  not setting.");
  m_logLevel = xml.SelectSingleNode(L"//root/LOG")->GetAttribute(L"logLevel");

  m_webElements.clear();
  CXmlNodesPtr elements = xml.SelectSingleNode(L"//root/WebElement")->GetChildren();
  for (LONG i = 0; i < elements->GetCount(); ++i) {
    CXmlNodePtr element = elements->GetItem(i);
    if (element->GetNode().NodeType() == NODE_ELEMENT) m_webElements.push_back(element->GetAttribute(L"name"));
  }

  CXmlNodePtr version = xml.SelectSingleNode(L"//root/VERSION");
  m_intranet = version->GetAttribute(L"intranet");
  if (version->HasChildren()) {
    CXmlNodePtr project = xml.SelectSingleNode(L"//root/VERSION/PROJECT");
    m_projectId = project->GetAttribute(L"id");
    m_projectName = project->GetAttribute(L"name");
    m_userId = xml.SelectSingleNode(L"//root/VERSION/USER")->GetAttribute(L"id");
  }
  m_mobile = xml.SelectSingleNode(L"//root/LOGIN")->GetAttribute(L"mobile");
  m_errorHandling = xml.SelectSingleNode(L"//root/RUN")->GetAttributeInt(L"error_handling", 0);
  xml.Close();
}

BOOL CConfig::GetLanguage(std::wstring& language) {
  CXml xml;
  if (!OpenConfig(xml, m_file)) return FALSE;
  CXmlNodePtr rc = xml.SelectSingleNode(L"//root/RC");
  if (rc->IsNull()) {
    VL_LOG_FATAL(L"can not find //root/RC.");
    return FALSE;
  }
  language = rc->GetAttribute(L"language");
  return TRUE;
}

BOOL CConfig::GetBrowsers(std::wstring& runtime, CHashMap& browsers) {
  CXml xml;
  if (!OpenConfig(xml, m_file)) return FALSE;
  CXmlNodePtr browser = xml.SelectSingleNode(L"//root/BROWSER");
  if (browser->IsNull()) {
    VL_LOG_FATAL(L"can not find //root/BROWSER.");
    return FALSE;
  }
  runtime = browser->GetAttribute(L"runtime");
  CXmlNodesPtr items = browser->GetChildren();
  for (LONG i = 0; i < items->GetCount(); ++i) {
    CXmlNodePtr item = items->GetItem(i);
    if (item->GetNode().NodeType() == NODE_ELEMENT)
      browsers.SetValue(item->GetAttribute(L"name"), item->GetAttribute(L"path"), 0, 0);
  }
  return TRUE;
}

BOOL CConfig::GetRuntimeBrowser(std::wstring& name, std::wstring& path) {
  std::wstring runtime;
  CHashMap browsers;
  if (!GetBrowsers(runtime, browsers)) return FALSE;
  name = runtime;
  path = browsers.GetValue(runtime);
  return TRUE;
}

BOOL CConfig::EditElement(const Edit& edit) {
  ConfigWriteLock lock(m_file);
  CXml xml;
  if (!OpenConfig(xml, m_file)) return FALSE;
  CXmlNodePtr node = xml.SelectSingleNode(edit.xpath);
  if (node->IsNull()) {
    VL_LOG_FATAL(edit.missingMessage);
    return FALSE;
  }
  if (!edit.apply(*node) && !edit.setFailedMessage.empty()) {
    VL_LOG_FATAL(edit.setFailedMessage);
    return FALSE;
  }
  // Users read and edit the file: it is written indented, its comments kept.
  if (!xml.SaveWithFormatted(nullptr, L"UTF-8")) {
    VL_LOG_FATAL(edit.saveFailedMessage);
    return FALSE;
  }
  return TRUE;
}

void CConfig::SaveLoginMobile(const std::wstring& mobile) {
  EditElement({L"//root/LOGIN", L"can not find //root/LOGIN node.", L"", L"save xml file failed.",
               [&](CXmlNode& n) { return n.SetAttribute(L"mobile", mobile); }});
}

void CConfig::SetLoginMobile(const std::wstring& mobile) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_mobile = mobile;
  }
  SaveLoginMobile(mobile);
}

BOOL CConfig::SetBrowserPath(const std::wstring& browserName, const std::wstring& path) {
  // The name is a value in the expression, never part of it.
  std::wstring xpath = L"//root/BROWSER/item[@name=" + XPathStringLiteral(browserName) + L"]";
  return EditElement({xpath, L"can not find " + xpath + L".", L"", L"save xml file failed.",
                      [&](CXmlNode& n) { return n.SetAttribute(L"path", path); }});
}

BOOL CConfig::UpdateBrowserPath(const std::wstring& browserName, const std::wstring& path) {
  std::wstring xpath = L"//root/BROWSER/item[@name=" + XPathStringLiteral(browserName) + L"]";
  return EditElement({xpath, L"can not find //root/BROWSER.", L"SetAttribute Failed", L"Save Failed",
                      [&](CXmlNode& n) { return n.SetAttribute(L"path", path); }});
}

BOOL CConfig::SetLanguage(const std::wstring& language) {
  return EditElement({L"//root/RC", L"can not find //root/RC.", L"SetAttribute Failed", L"Save Failed",
                      [&](CXmlNode& n) { return n.SetAttribute(L"language", language); }});
}

BOOL CConfig::SetRuntimeBrowser(const std::wstring& browserName) {
  return EditElement({L"//root/BROWSER", L"can not find //root/BROWSER.", L"SetAttribute Failed", L"Save Failed",
                      [&](CXmlNode& n) { return n.SetAttribute(L"runtime", browserName); }});
}

BOOL CConfig::SetErrorHandling(int value) {
  if (!EditElement({L"//root/RUN", L"can not find //root/RUN.", L"SetAttribute Failed", L"Save Failed",
                    [&](CXmlNode& n) { return n.SetAttributeInt(L"error_handling", value); }}))
    return FALSE;
  std::lock_guard<std::mutex> lock(m_lock);
  m_errorHandling = value;
  return TRUE;
}
