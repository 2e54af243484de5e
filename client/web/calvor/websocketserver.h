#pragma once
// The bridge's WebSocket server for the browser extension, its only peer.
//
// It listens on 127.0.0.1 and ::1 (port 30755 unless a test names another), accepts a
// connection only from the extension's Origin, takes it once its peer has proved that it
// holds the installation's bridge secret (bridgeproof.h), having proved the same to it,
// and sends to the newest proven connection. One
// thread runs the event loop; a caller waiting for a reply sleeps on a condition and
// is woken by the message handler. The server can be started again after a stop.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/web/webcommon/chrome/bridgeprotocol.h"

class WebSocketServerOpreate {
 public:
  // Results of SyncSendMessage.
  enum SendResult { kReplied = 0, kNotConnected = -1, kSendFailed = -2, kTimedOut = -3 };
  // Receives the text of every event that the extension sends, on the server thread.
  using EventHandler = std::function<void(const std::string& event, const std::string& text)>;

  // `secret_file`: where the bridge secret is read, or made at the first start.
  WebSocketServerOpreate(uint16_t port, std::string secret_file);
  ~WebSocketServerOpreate();
  WebSocketServerOpreate(const WebSocketServerOpreate&) = delete;
  WebSocketServerOpreate& operator=(const WebSocketServerOpreate&) = delete;

  int Init(int port);  // kept for the callers' sequence; the port is fixed at construction
  int StartWork();     // 0, or -1 when the port is taken (bridgeport.h), listening fails or there is no secret
  int StopWork();      // closes the connections, stops the loop and joins its thread
  int Uninit();

  bool is_connected() const;
  uint16_t port() const;
  void SetEventHandler(EventHandler handler);
  // Sends one request and waits up to `wait_ms` for the reply carrying its tag. Logs
  // nothing: the caller reports the result; `send_error` receives the transport's text
  // for kSendFailed.
  SendResult SyncSendMessage(const std::string& payload, std::string* reply, unsigned wait_ms = kReplyWaitMs,
                             std::string* send_error = nullptr);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
