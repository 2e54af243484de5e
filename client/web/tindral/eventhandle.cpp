#include "client/web/tindral/eventhandle.h"

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/web/tindral/tindralmessages.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"
#include "platform/xml/xml_dom.h"

namespace {

std::mutex g_instance_lock;
CEventHandle* g_instance = nullptr;

std::wstring AttributeOf(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

std::vector<XmlNode> ChildElements(const XmlNode& node) {
  std::vector<XmlNode> elements;
  XmlNodeList children = node.ChildNodes();
  for (long i = 0; i < children.Length(); ++i) {
    XmlNode child = children.Item(i);
    if (child.NodeType() == NODE_ELEMENT) elements.push_back(child);
  }
  return elements;
}

}  // namespace

CEventHandle* CEventHandle::GetInstance() {
  std::lock_guard<std::mutex> guard(g_instance_lock);
  if (!g_instance) g_instance = new CEventHandle;
  return g_instance;
}

void CEventHandle::FreeInstance() {
  std::lock_guard<std::mutex> guard(g_instance_lock);
  delete g_instance;
  g_instance = nullptr;
}

void CEventHandle::SetCallbackHwnd(HWND window) {
  std::lock_guard<std::mutex> guard(lock_);
  m_callbackHwnd = window;
}

HWND CEventHandle::GetCallbackHwnd() {
  std::lock_guard<std::mutex> guard(lock_);
  return m_callbackHwnd;
}

BOOL CEventHandle::LoadEventConfig() { return LoadEventConfigFile(CConfig::GetModuleDir() + L"/Config/Event.xml"); }

BOOL CEventHandle::LoadEventConfigFile(const std::wstring& path) {
  VL_LOG_ENTER();
  XmlDocument document;
  if (FAILED(XmlDocument::Load(WideToUtf8(path), &document))) {
    VL_LOG_ERROR(L"load event config failed: " + path);
    return FALSE;
  }
  XmlNode base = document.AsNode().SelectSingleNode(L"//XML");
  if (base.IsNull()) {
    VL_LOG_ERROR(L"event config has no XML node: " + path);
    return FALSE;
  }
  std::map<std::wstring, EventList> events;
  for (const XmlNode& type : ChildElements(base)) {
    EventList list;
    for (const XmlNode& event : ChildElements(type))
      list.emplace_back(AttributeOf(event, L"Name"), AttributeOf(event, L"Record"));
    events.emplace(AttributeOf(type, L"Name"), std::move(list));  // the first of a name counts
  }
  std::lock_guard<std::mutex> guard(lock_);
  m_events = std::move(events);
  return TRUE;
}

bool CEventHandle::GetEvents(const std::wstring& type_name, EventList* events) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = m_events.find(type_name);
  if (found == m_events.end()) return false;
  *events = found->second;
  return true;
}

bool CEventHandle::IsEventRecorded(const std::wstring& type_name, const std::wstring& event_name) {
  EventList events;
  if (!GetEvents(type_name, &events)) return false;
  for (const auto& [name, flag] : events)
    if (name == event_name) return flag == L"1";
  return false;
}

void CEventHandle::SendStep(const std::wstring& object_xml, const std::wstring& step_text) {
  VL_LOG_INFO(L"send step: " + step_text);
  HWND window = GetCallbackHwnd();
  if (!window) return;
  SendMessage(window, WM_RECORD_STEP, reinterpret_cast<WPARAM>(object_xml.c_str()),
              reinterpret_cast<LPARAM>(step_text.c_str()));
}

void CEventHandle::SendStatus(const std::wstring& text) {
  HWND window = GetCallbackHwnd();
  if (window) SendMessage(window, WM_RECORD_STATUS, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CEventHandle::PostToCallback(UINT message) {
  HWND window = GetCallbackHwnd();
  if (window) PostMessage(window, message, 0, 0);
}
