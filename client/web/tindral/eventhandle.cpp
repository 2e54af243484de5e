#include "client/web/tindral/eventhandle.h"

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/web/tindral/ielisteners.h"
#include "client/web/tindral/iesinks.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/objecttype_element.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/com/connpoint.h"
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

CEventHandle::CEventHandle() {
  CComPtr<IBrowserSink> sink;
  if (FAILED(CreateComObject<CBrowserSink>(&sink)) || !sink) {
    VL_LOG_ERROR("the browser sink cannot be made");
    return;
  }
  static_cast<CBrowserSink*>(sink.p)->SetOwner(this);
  m_browserSink = sink.p;
}

CEventHandle::~CEventHandle() {
  UnadviseNewWindows();
  if (m_browserSink) static_cast<CBrowserSink*>(static_cast<IBrowserSink*>(m_browserSink.p))->SetOwner(nullptr);
}

CEventHandle* CEventHandle::GetInstance() {
  std::lock_guard<std::mutex> guard(g_instance_lock);
  if (!g_instance) g_instance = new CEventHandle;
  return g_instance;
}

void CEventHandle::FreeInstance() {
  std::lock_guard<std::mutex> guard(g_instance_lock);
  if (g_instance) g_instance->RemoveAllListeners();
  delete g_instance;
  g_instance = nullptr;
}

void CEventHandle::SetCallbackHwnd(HWND window) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_callbackHwnd = window;
}

HWND CEventHandle::GetCallbackHwnd() {
  std::lock_guard<std::mutex> guard(m_lock);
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
  std::lock_guard<std::mutex> guard(m_lock);
  m_events = std::move(events);
  return TRUE;
}

bool CEventHandle::GetEvents(const std::wstring& type_name, EventList* events) {
  std::lock_guard<std::mutex> guard(m_lock);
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

bool CEventHandle::IsWebEleListened(IHTMLElement* element) {
  VL_LOG_ENTER();
  std::vector<CComPtr<IHTMLElement>> listened;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (const ListenedElement& entry : m_listened) listened.push_back(entry.element);
  }
  CWebCommon web;
  for (const auto& other : listened)
    if (web.IsDispatchEqual(other, element)) return true;
  return false;
}

long CEventHandle::AddEventListener(IHTMLElement* element, const std::wstring& object_image,
                                    const std::wstring& background_image) {
  VL_LOG_ENTER();
  if (!element) {
    VL_LOG_ERROR("get dispatch faild.");
    return 0;
  }
  element->AddRef();  // the kind reading takes a reference of its own
  const std::wstring type_name = GetObjectTypeName(GetObjectTypeOfElement(element));
  VL_LOG_INFO(L"the element by named " + type_name + L" will be add listened.");
  EventList events;
  if (!GetEvents(type_name, &events) || events.empty()) return 0;
  for (const auto& [event_name, flag] : events) {
    VL_LOG_INFO(type_name + L" event:" + event_name + L" record:" + flag);
    if (flag != L"1") continue;
    CComPtr<IHTMLElement> parent;
    if (FAILED(element->get_parentElement(&parent)) || !parent) {
      VL_LOG_ERROR("get_parentElement Failed.");
      return -1;
    }
    ListenedEvent listened{L"", type_name, element, object_image, background_image};
    CComQIPtr<IEventTarget> target(parent);
    if (target) {
      VL_LOG_INFO("entering ie9 or up bind event method.");
      listened.eventName = event_name.size() > 2 ? event_name.substr(2) : L"";
      CComPtr<CIE9UIEvent> listener(new CIE9UIEvent);
      listener->SetListened(listened);
      if (FAILED(target->addEventListener(CComBSTR(listened.eventName.c_str()), listener, VARIANT_TRUE))) continue;
      std::lock_guard<std::mutex> guard(m_lock);
      m_listened.push_back({element, static_cast<IDispatchEx*>(listener.p), parent, target, listened.eventName});
      continue;
    }
    VL_LOG_INFO("entering ie8 or down bind event method.");
    listened.eventName = event_name;
    CComPtr<IHtmlElementSink> sink;
    if (FAILED(CreateComObject<CHtmlElementSink>(&sink)) || !sink) {
      VL_LOG_ERROR("CreateInstance CHtmlElementSink  faild.");
      return -1;
    }
    static_cast<CHtmlElementSink*>(sink.p)->SetListened(listened);
    CComQIPtr<IDispatch> dispatch(sink);
    if (!dispatch) {
      VL_LOG_ERROR("QueryInterface IDispatch failed");
      return -1;
    }
    CComQIPtr<IHTMLElement2> element2(element);
    if (!element2) {
      VL_LOG_ERROR("get  IHTMLElement2 failed");
      return -1;
    }
    VARIANT_BOOL attached = VARIANT_FALSE;
    if (FAILED(element2->attachEvent(CComBSTR(event_name.c_str()), dispatch, &attached)) || attached != VARIANT_TRUE)
      continue;
    std::lock_guard<std::mutex> guard(m_lock);
    m_listened.push_back({element, dispatch, element, nullptr, event_name});
  }
  return 0;
}

void CEventHandle::RemoveAllListeners() {
  std::vector<ListenedElement> listened;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    listened.swap(m_listened);
  }
  for (size_t left = listened.size(); left > 0; --left) {
    ListenedElement& entry = listened[listened.size() - left];
    VL_LOG_INFO("there are " + std::to_string(left) + " listeners needed to be removed.");
    if (entry.target) {
      HRESULT hr = entry.target->removeEventListener(CComBSTR(entry.eventName.c_str()), entry.listener, VARIANT_TRUE);
      VL_LOG_INFO(L"Listener " + entry.eventName + L" removed from its element.");
      if (FAILED(hr))
        VL_LOG_ERROR("removeEventListener Failed ,Error : " + std::to_string(hr));
      else
        VL_LOG_INFO("removeEventListener Succeed.");
      continue;
    }
    CComQIPtr<IHTMLElement2> element2(entry.registeredOn);
    if (!element2) {
      VL_LOG_ERROR("get listener failed.");
      continue;
    }
    HRESULT hr = element2->detachEvent(CComBSTR(entry.eventName.c_str()), entry.listener);
    if (FAILED(hr))
      VL_LOG_ERROR("detachEvent Failed hr = " + std::to_string(hr));
    else
      VL_LOG_INFO("detachEvent Succeed.");
  }
}

HRESULT CEventHandle::GetBrowserSink(IDispatch** sink) {
  if (!sink) return E_POINTER;
  *sink = m_browserSink;
  if (!*sink) return E_FAIL;
  (*sink)->AddRef();
  return S_OK;
}

void CEventHandle::AddNewWindow(const NewWindowRecord& record) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_newWindows.push_back(record);
}

std::vector<NewWindowRecord> CEventHandle::NewWindows() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_newWindows;
}

void CEventHandle::UnadviseNewWindows() {
  std::vector<NewWindowRecord> records;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    records.swap(m_newWindows);
  }
  for (const NewWindowRecord& record : records) {
    HRESULT hr = AtlUnadvise(record.browser, DIID_DWebBrowserEvents2, record.cookie);
    // A closed tab dropped its connections itself.
    if (FAILED(hr) && hr != CONNECT_E_NOCONNECTION && hr != RPC_E_SERVER_UNAVAILABLE)
      VL_LOG_ERROR("Unadvise IE browser failed: " + std::to_string(hr));
  }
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
