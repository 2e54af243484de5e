#include "client/web/calvor/websocketserver.h"

#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "client/common/log/log.h"
#include "client/web/calvor/bridgemessage.h"
#include "client/web/calvor/bridgeproof.h"
#include "client/web/calvor/bridgesecret.h"
#include "client/web/webcommon/chrome/bridgeport.h"

namespace {

using Server = websocketpp::server<websocketpp::config::asio>;
using ConnectionPtr = Server::connection_ptr;
namespace asio = boost::asio;

constexpr size_t kMaxMessageBytes = 128u * 1024u * 1024u;  // a screenshot of a large screen fits
constexpr auto kCloseWait = std::chrono::milliseconds(300);

}  // namespace

// One run of the server: a fresh event loop and endpoints for each start, so that a
// stopped server starts again cleanly.
struct ServingSession {
  asio::io_context io;
  Server v4;
  Server v6;
  std::thread thread;
};

struct WebSocketServerOpreate::Impl {
  Impl(uint16_t p, std::string file) : port(p), secret_file(std::move(file)) {}

  const uint16_t port;
  const std::string secret_file;
  std::string secret;  // read at each start, before anything listens
  std::unique_ptr<ServingSession> session;

  mutable std::mutex lock;  // guards everything below
  // Connections that have not yet proved that their peer holds the secret: nothing is
  // sent to them but the handshake, and nothing they send is taken as a reply or event.
  std::map<ConnectionPtr, BridgeHandshake> proving;
  std::vector<ConnectionPtr> open;  // proven connections, in the order they proved
  ConnectionPtr newest;             // the connection to send to; null when none is open
  EventHandler event_handler;

  std::mutex exchange_lock;  // one exchange at a time
  std::condition_variable reply_ready;
  uint64_t next_tag = 0;
  bool waiting = false;
  bool waiting_tagged = false;
  uint64_t waiting_tag = 0;
  bool have_reply = false;
  std::string reply;

  void Prepare(Server& server) {
    server.clear_access_channels(websocketpp::log::alevel::all);
    server.clear_error_channels(websocketpp::log::elevel::all);
    server.init_asio(&session->io);
    server.set_reuse_addr(true);
    server.set_max_message_size(kMaxMessageBytes);
    server.set_validate_handler([this, &server](websocketpp::connection_hdl hdl) { return Validate(server, hdl); });
    server.set_open_handler([this, &server](websocketpp::connection_hdl hdl) { OnOpen(server, hdl); });
    server.set_close_handler([this, &server](websocketpp::connection_hdl hdl) { OnClose(server, hdl); });
    server.set_fail_handler([this, &server](websocketpp::connection_hdl hdl) { OnClose(server, hdl); });
    server.set_http_handler([&server](websocketpp::connection_hdl hdl) { OnHttp(server, hdl); });
    server.set_message_handler([this, &server](websocketpp::connection_hdl hdl, Server::message_ptr message) {
      ConnectionPtr con = server.get_con_from_hdl(hdl);
      if (!Proving(con, message->get_payload())) OnMessage(message->get_payload());
    });
  }

  // Only the system's extension may connect: any other page or local program is refused.
  // The Origin says which page a browser connects for; the proof of the secret, which only
  // the user's own programs can read, says that the peer is ours and not a program that
  // merely sends that Origin. A connection becomes the one requests go to only once its
  // peer has proved itself.
  bool Validate(Server& server, websocketpp::connection_hdl hdl) {
    VL_LOG_ENTER();
    ConnectionPtr con = server.get_con_from_hdl(hdl);
    boost::system::error_code ec;
    asio::ip::address remote = con->get_raw_socket().remote_endpoint(ec).address();
    bool loopback =
        !ec && (remote.is_loopback() || (remote.is_v6() && remote.to_v6().is_v4_mapped() &&
                                         asio::ip::make_address_v4(asio::ip::v4_mapped, remote.to_v6()).is_loopback()));
    if (!loopback || con->get_origin() != kExtensionOrigin) {
      VL_LOG_ERROR("refused a connection from origin: " + con->get_origin());
      return false;
    }
    return true;
  }

  void OnOpen(Server& server, websocketpp::connection_hdl hdl) {
    VL_LOG_ENTER();
    ConnectionPtr con = server.get_con_from_hdl(hdl);
    {
      std::lock_guard<std::mutex> hold(lock);
      proving.emplace(con, BridgeHandshake(secret));
    }
    std::weak_ptr<Server::connection_type> held = con;
    con->set_timer(kProofWaitMs, [this, held](const websocketpp::lib::error_code& ec) {
      ConnectionPtr late = held.lock();
      if (ec || !late) return;
      bool unproven = false;
      {
        std::lock_guard<std::mutex> hold(lock);
        unproven = proving.count(late) != 0;
      }
      if (unproven) Refuse(late, "refused a connection that did not prove the bridge secret in time");
    });
  }

  // Takes a message of a connection still in its handshake; false when the connection is
  // proven and the message is for the exchange.
  bool Proving(const ConnectionPtr& con, const std::string& text) {
    std::string answer;
    BridgeHandshake::Step step;
    {
      std::lock_guard<std::mutex> hold(lock);
      auto at = proving.find(con);
      if (at == proving.end()) return false;
      step = at->second.Take(text, &answer);
      if (step == BridgeHandshake::Step::kProven) {
        proving.erase(at);
        open.push_back(con);
        newest = con;
        return true;
      }
    }
    if (step == BridgeHandshake::Step::kRefused) {
      Refuse(con, "refused a connection that did not prove the bridge secret");
    } else {
      con->send(answer, websocketpp::frame::opcode::text);  // a failure closes the connection
    }
    return true;
  }

  void Refuse(const ConnectionPtr& con, const char* why) {
    VL_LOG_ERROR(why);
    {
      std::lock_guard<std::mutex> hold(lock);
      proving.erase(con);
    }
    websocketpp::lib::error_code ec;
    con->close(websocketpp::close::status::policy_violation, "", ec);
  }

  // A closing older connection leaves the newest one in place.
  void OnClose(Server& server, websocketpp::connection_hdl hdl) {
    VL_LOG_ENTER();
    ConnectionPtr con = server.get_con_from_hdl(hdl);
    std::lock_guard<std::mutex> hold(lock);
    proving.erase(con);
    open.erase(std::remove(open.begin(), open.end(), con), open.end());
    if (newest == con) newest = open.empty() ? nullptr : open.back();
  }

  static void OnHttp(Server& server, websocketpp::connection_hdl hdl) {
    ConnectionPtr con = server.get_con_from_hdl(hdl);
    std::string text =
        "got HTTP request with " + std::to_string(con->get_request_body().size()) + " bytes of body data.";
    VL_LOG_INFO(text);
    con->set_status(websocketpp::http::status_code::ok);
    con->set_body(text);
  }

  void OnMessage(const std::string& text) {
    BridgeMessage message = ClassifyMessage(text);
    if (message.kind == BridgeMessage::kEvent) {
      EventHandler handler;
      {
        std::lock_guard<std::mutex> hold(lock);
        handler = event_handler;
      }
      if (handler) handler(message.event, text);
      return;
    }
    std::lock_guard<std::mutex> hold(lock);
    if (!waiting || (message.tagged && (!waiting_tagged || message.tag != waiting_tag))) {
      VL_LOG_INFO("dropped a reply that belongs to no waiting request");
      return;
    }
    reply = text;
    have_reply = true;
    reply_ready.notify_all();
  }

  bool Listen(Server& server, const char* address) {
    websocketpp::lib::error_code ec;
    server.listen(asio::ip::tcp::endpoint(asio::ip::make_address(address), port), ec);
    if (!ec) server.start_accept(ec);
    if (ec) {
      VL_LOG_ERROR("websocketpp::exception " + ec.message() + " (" + address + ")");
      return false;
    }
    return true;
  }

  void CloseAll() {
    std::vector<ConnectionPtr> closing;
    {
      std::lock_guard<std::mutex> hold(lock);
      closing = open;
      for (const auto& entry : proving) closing.push_back(entry.first);
    }
    for (const ConnectionPtr& con : closing) {
      websocketpp::lib::error_code ec;
      con->close(websocketpp::close::status::going_away, "", ec);
    }
  }
};

WebSocketServerOpreate::WebSocketServerOpreate(uint16_t port, std::string secret_file)
    : m_impl(std::make_unique<Impl>(port, std::move(secret_file))) {}

WebSocketServerOpreate::~WebSocketServerOpreate() { StopWork(); }

int WebSocketServerOpreate::Init(int) {
  VL_LOG_ENTER();
  return 0;
}

int WebSocketServerOpreate::Uninit() {
  VL_LOG_ENTER();
  return 0;
}

uint16_t WebSocketServerOpreate::port() const { return m_impl->port; }

int WebSocketServerOpreate::StartWork() {
  VL_LOG_ENTER();
  if (m_impl->session) return 0;  // already serving
  std::string why;
  if (BridgePortTaken(m_impl->port, &why)) {
    VL_LOG_ERROR("the bridge cannot serve: " + why);
    return -1;
  }
  if (!LoadOrCreateBridgeSecret(m_impl->secret_file, &m_impl->secret)) return -1;  // no secret, no connection
  m_impl->session = std::make_unique<ServingSession>();
  ServingSession& session = *m_impl->session;
  m_impl->Prepare(session.v4);
  m_impl->Prepare(session.v6);
  if (!m_impl->Listen(session.v4, "127.0.0.1")) {
    m_impl->session.reset();
    return -1;
  }
  // ::1 is served where the machine has it; the extension itself uses 127.0.0.1.
  m_impl->Listen(session.v6, "::1");
  session.thread = std::thread([&session] {
    auto guard = asio::make_work_guard(session.io);
    for (;;) {
      try {
        session.io.run();
        return;
      } catch (const std::exception& e) {
        VL_LOG_ERROR(std::string("websocketpp::exception ") + e.what());
      }
    }
  });
  return 0;
}

int WebSocketServerOpreate::StopWork() {
  VL_LOG_ENTER();
  std::lock_guard<std::mutex> no_exchange(m_impl->exchange_lock);  // a send in progress ends first
  std::unique_ptr<ServingSession> session = std::move(m_impl->session);
  if (!session) return 0;
  asio::post(session->io, [&session] {
    websocketpp::lib::error_code ec;
    if (session->v4.is_listening()) session->v4.stop_listening(ec);
    if (session->v6.is_listening()) session->v6.stop_listening(ec);
  });
  m_impl->CloseAll();
  {
    // Give the close handshakes a moment, then end the loop.
    std::unique_lock<std::mutex> hold(m_impl->lock);
    auto deadline = std::chrono::steady_clock::now() + kCloseWait;
    while ((!m_impl->open.empty() || !m_impl->proving.empty()) && std::chrono::steady_clock::now() < deadline) {
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      hold.lock();
    }
  }
  session->io.stop();
  if (session->thread.joinable()) session->thread.join();
  {
    std::lock_guard<std::mutex> hold(m_impl->lock);
    m_impl->open.clear();
    m_impl->proving.clear();
    m_impl->newest = nullptr;
  }
  return 0;
}

bool WebSocketServerOpreate::is_connected() const {
  std::lock_guard<std::mutex> hold(m_impl->lock);
  return m_impl->newest != nullptr;
}

void WebSocketServerOpreate::SetEventHandler(EventHandler handler) {
  std::lock_guard<std::mutex> hold(m_impl->lock);
  m_impl->event_handler = std::move(handler);
}

WebSocketServerOpreate::SendResult WebSocketServerOpreate::SyncSendMessage(const std::string& payload,
                                                                           std::string* reply, unsigned wait_ms,
                                                                           std::string* send_error) {
  VL_LOG_ENTER();
  std::lock_guard<std::mutex> one_at_a_time(m_impl->exchange_lock);
  std::unique_lock<std::mutex> hold(m_impl->lock);
  ConnectionPtr con = m_impl->newest;
  if (!con) return kNotConnected;
  bool tagged = false;
  std::string request = TagRequest(payload, ++m_impl->next_tag, &tagged);
  m_impl->waiting = true;
  m_impl->waiting_tagged = tagged;
  m_impl->waiting_tag = m_impl->next_tag;
  m_impl->have_reply = false;
  m_impl->reply.clear();
  hold.unlock();

  websocketpp::lib::error_code ec = con->send(request, websocketpp::frame::opcode::text);

  hold.lock();
  SendResult result = kReplied;
  if (ec) {
    if (send_error) *send_error = ec.message();
    result = kSendFailed;
  } else if (!m_impl->reply_ready.wait_for(hold, std::chrono::milliseconds(wait_ms),
                                           [this] { return m_impl->have_reply; })) {
    result = kTimedOut;
  } else {
    *reply = std::move(m_impl->reply);
  }
  m_impl->waiting = false;
  m_impl->have_reply = false;
  m_impl->reply.clear();
  return result;
}
