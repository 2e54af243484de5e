#pragma once
// The process-wide link between the bridge's callers and its WebSocket server: one
// request at a time to the extension and its reply, the extension's dialog-closed
// event relayed to the one registered listener, and whether the extension is there.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "client/web/calvor/bridgesecret.h"
#include "client/web/calvor/websocketserver.h"
#include "client/web/webcommon/chrome/bridgechannel.h"
#include "platform/base/hresult.h"

class CWebSocketManager : public IBridgeChannel {
 public:
  // Receives the whole event text; called on the manager's own event thread, so a
  // listener may send requests through the bridge itself.
  using Listener = std::function<void(const std::wstring& event_text)>;

  // The process's manager, created on first use; destroyed when the bridge unloads.
  static CWebSocketManager* GetInstance();
  static void DestroyInstance();

  // `secret_file`: the bridge secret's file (bridgesecret.h); tests name their own.
  explicit CWebSocketManager(uint16_t port = kBridgePort, std::string secret_file = BridgeSecretFile());
  ~CWebSocketManager();

  // S_OK with the extension's reply; E_FAIL with an empty reply when no extension is
  // connected, the send fails or no reply came within the wait.
  HRESULT SendJson(std::wstring_view request, std::wstring* reply);
  // The same in UTF-8; a request that got no reply is logged here, with its cause.
  bool Exchange(const std::string& request, std::string* reply) override;
  // A listener set earlier is replaced.
  BOOL AddEventListener(Listener listener);
  BOOL DialogClose(const std::wstring& event_text);
  BOOL StartServer();  // FALSE when the server could not listen
  BOOL StopServer();
  bool IsConnected() const;

 private:
  void OnEvent(const std::string& event, const std::string& text);
  void RunEvents();

  WebSocketServerOpreate m_server;
  std::mutex m_lock;  // guards the listener and the event queue
  Listener m_listener;
  std::deque<std::wstring> m_events;
  std::condition_variable m_eventsReady;
  bool m_stopping = false;
  std::thread m_eventThread;
};
