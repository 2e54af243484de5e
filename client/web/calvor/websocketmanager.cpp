#include "client/web/calvor/websocketmanager.h"

#include <chrono>
#include <memory>

#include "client/common/log/log.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "platform/base/wide.h"

namespace {

// The command a request names, for the line that says it got no reply.
std::string CallOf(const std::string& request) {
  Json::Value root;
  if (ParseJsonObject(request, &root) && root["call"].isString()) return root["call"].asString();
  return "a request";
}

std::mutex g_instance_lock;
std::unique_ptr<CWebSocketManager> g_instance;

}  // namespace

CWebSocketManager* CWebSocketManager::GetInstance() {
  std::lock_guard<std::mutex> hold(g_instance_lock);
  if (!g_instance) g_instance = std::make_unique<CWebSocketManager>();
  return g_instance.get();
}

void CWebSocketManager::DestroyInstance() {
  std::unique_ptr<CWebSocketManager> instance;
  {
    std::lock_guard<std::mutex> hold(g_instance_lock);
    instance = std::move(g_instance);
  }
}

CWebSocketManager::CWebSocketManager(uint16_t port, std::string secret_file) : m_server(port, std::move(secret_file)) {
  VL_LOG_ENTER();
  m_server.Init(port);
  m_server.SetEventHandler([this](const std::string& event, const std::string& text) { OnEvent(event, text); });
}

CWebSocketManager::~CWebSocketManager() {
  VL_LOG_ENTER();
  m_server.StopWork();
  m_server.SetEventHandler(nullptr);
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stopping = true;
  }
  m_eventsReady.notify_all();
  if (m_eventThread.joinable()) m_eventThread.join();
}

HRESULT CWebSocketManager::SendJson(std::wstring_view request, std::wstring* reply) {
  VL_LOG_ENTER();
  std::string answer;
  bool replied = Exchange(WideToUtf8(request), &answer);
  *reply = Utf8ToWide(answer);
  return replied ? S_OK : E_FAIL;
}

bool CWebSocketManager::Exchange(const std::string& request, std::string* reply) {
  VL_LOG_INFO(RedactForLog(request));
  auto start = std::chrono::steady_clock::now();
  std::string send_error;
  WebSocketServerOpreate::SendResult result = m_server.SyncSendMessage(request, reply, kReplyWaitMs, &send_error);
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  VL_LOG_INFO("SyncSendMessage takes " + std::to_string(elapsed.count()) + " Millisecond.");
  switch (result) {
    case WebSocketServerOpreate::kReplied: return true;
    case WebSocketServerOpreate::kNotConnected: VL_LOG_ERROR(CallOf(request) + ": no extension is connected"); break;
    case WebSocketServerOpreate::kSendFailed:
      VL_LOG_ERROR(CallOf(request) + ": websocketpp::exception occurs : " + send_error);
      break;
    case WebSocketServerOpreate::kTimedOut:
      VL_LOG_ERROR(CallOf(request) + ": wait for response from chrome browser is timeout");
      break;
  }
  reply->clear();
  return false;
}

BOOL CWebSocketManager::AddEventListener(Listener listener) {
  VL_LOG_ENTER();
  std::lock_guard<std::mutex> hold(m_lock);
  m_listener = std::move(listener);
  if (m_listener && !m_eventThread.joinable()) m_eventThread = std::thread([this] { RunEvents(); });
  return TRUE;
}

BOOL CWebSocketManager::DialogClose(const std::wstring& event_text) {
  VL_LOG_ENTER();
  Listener listener;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    listener = m_listener;
  }
  if (listener) listener(event_text);
  return TRUE;
}

BOOL CWebSocketManager::StartServer() {
  VL_LOG_ENTER();
  return m_server.StartWork() == 0 ? TRUE : FALSE;
}

BOOL CWebSocketManager::StopServer() {
  VL_LOG_ENTER();
  m_server.StopWork();
  m_server.Uninit();
  return TRUE;
}

bool CWebSocketManager::IsConnected() const { return m_server.is_connected(); }

// On the server thread: hand the event to the event thread, so that the server goes
// on reading replies while a listener works.
void CWebSocketManager::OnEvent(const std::string& event, const std::string& text) {
  if (event != kDialogClosedEvent) return;  // keep-alive and other notices
  std::lock_guard<std::mutex> hold(m_lock);
  if (!m_listener) {
    VL_LOG_INFO("dialog closed event without a listener");
    return;
  }
  m_events.push_back(Utf8ToWide(text));
  m_eventsReady.notify_one();
}

void CWebSocketManager::RunEvents() {
  std::unique_lock<std::mutex> hold(m_lock);
  for (;;) {
    m_eventsReady.wait(hold, [this] { return m_stopping || !m_events.empty(); });
    if (m_stopping) return;
    std::wstring text = std::move(m_events.front());
    m_events.pop_front();
    hold.unlock();
    DialogClose(text);
    hold.lock();
  }
}
