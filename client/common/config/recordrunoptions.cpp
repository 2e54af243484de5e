#include "client/common/config/recordrunoptions.h"

#include <cwchar>
#include <mutex>

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "platform/base/wide.h"
#include "platform/xml/xml_dom.h"

namespace {

std::mutex g_lock;
CRecordRunOptions* g_instance = nullptr;

std::wstring AttributeAt(const XmlNode& root, const wchar_t* xpath, const wchar_t* name) {
  std::wstring value;
  XmlNode node = root.SelectSingleNode(xpath);
  if (!node.IsNull()) node.GetAttribute(name, &value);
  return value;
}

int IntegerAt(const XmlNode& root, const wchar_t* xpath, const wchar_t* name) {
  return static_cast<int>(std::wcstol(AttributeAt(root, xpath, name).c_str(), nullptr, 10));
}

}  // namespace

CRecordRunOptions* CRecordRunOptions::GetInstance() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (!g_instance) g_instance = new CRecordRunOptions;
  return g_instance;
}

void CRecordRunOptions::FreeInstance() {
  std::lock_guard<std::mutex> guard(g_lock);
  delete g_instance;
  g_instance = nullptr;
}

std::wstring CRecordRunOptions::DefaultPath() { return CConfig::GetModuleDir() + L"/Config/Record.xml"; }

BOOL CRecordRunOptions::Load() { return LoadFile(DefaultPath()); }

BOOL CRecordRunOptions::LoadFile(const std::wstring& path) {
  XmlDocument document;
  if (FAILED(XmlDocument::Load(WideToUtf8(path), &document))) {
    VL_LOG_ERROR(L"An error occurs when opening, please check.\nFile: " + path);
    return FALSE;
  }
  XmlNode root = document.AsNode();
  m_recordOnAny = IntegerAt(root, L"//root/web", L"record_on_any");
  m_clickRecord = IntegerAt(root, L"//root/web/webedit", L"click_record");
  m_currentUrl = AttributeAt(root, L"//root/web/current_url", L"url");
  m_history.clear();
  XmlNodeList children = root.SelectNodes(L"//root/web/history/*");
  for (long i = 0; i < children.Length(); ++i) {
    std::wstring url;
    children.Item(i).GetAttribute(L"url", &url);
    m_history.push_back(url);
  }
  return TRUE;
}

BOOL CRecordRunOptions::Save() { return SaveFile(DefaultPath()); }

BOOL CRecordRunOptions::SaveFile(const std::wstring& path) {
  XmlDocument document;
  if (FAILED(XmlDocument::Load(WideToUtf8(path), &document))) {
    VL_LOG_ERROR(L"An error occurs when opening, please check.\nFile: " + path);
    return FALSE;
  }
  XmlNode root = document.AsNode();
  if (XmlNode web = root.SelectSingleNode(L"//root/web"))
    web.SetAttribute(L"record_on_any", L"", std::to_wstring(m_recordOnAny));
  if (XmlNode current = root.SelectSingleNode(L"//root/web/current_url"))
    current.SetAttribute(L"url", L"", m_currentUrl);
  if (XmlNode history = root.SelectSingleNode(L"//root/web/history")) {
    history.RemoveChildren();
    for (const std::wstring& url : m_history) history.AppendElement(L"item").SetAttribute(L"url", L"", url);
  }
  if (FAILED(document.SaveFormatted(WideToUtf8(path), "UTF-8"))) {
    VL_LOG_ERROR(L"The recording options cannot be saved.\nFile: " + path);
    return FALSE;
  }
  return TRUE;
}

void CRecordRunOptions::AddHistory(const std::wstring& url) {
  if (url.empty()) return;
  for (const std::wstring& entry : m_history)
    if (EqualsIgnoringCase(entry, url)) return;
  m_history.push_back(url);
}
