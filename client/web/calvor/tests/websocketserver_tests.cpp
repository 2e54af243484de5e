// The server and the exchange against a scripted peer on a free port: the cases a real
// extension cannot be made to show on demand (silence, late replies, foreign pages).
#include <gtest/gtest.h>

#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "client/web/calvor/bridgeproof.h"
#include "client/web/calvor/bridgesecret.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/calvor/websocketmanager.h"
#include "client/web/calvor/websocketserver.h"
#include "client/web/webcommon/chrome/bridgecommand.h"
#include "client/web/webcommon/chrome/bridgeport.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "platform/base/wide.h"

namespace {

using Client = websocketpp::client<websocketpp::config::asio_client>;
using calvor_testkit::FreeLoopbackPort;
using calvor_testkit::WaitUntil;
using std::chrono::milliseconds;

// A peer that connects with a chosen Origin, proves itself with a chosen secret as the
// extension does, and answers each request as its script says.
class Peer {
 public:
  using Script = std::function<void(Peer&, const std::string& request)>;
  enum class Handshake {
    kProve,   // as the extension does, with `secret`
    kSkip,    // sends a reply at once, as a program that knows no handshake would
    kSilent,  // says nothing
  };

  Peer(uint16_t port, const std::string& origin, const std::string& secret, Script script = nullptr,
       Handshake handshake = Handshake::kProve)
      : m_secret(secret), m_nonce(NewBridgeNonce()), m_script(std::move(script)) {
    m_client.clear_access_channels(websocketpp::log::alevel::all);
    m_client.clear_error_channels(websocketpp::log::elevel::all);
    m_client.init_asio();
    m_client.set_open_handler([this, handshake](websocketpp::connection_hdl) {
      Json::Value hello;
      hello[kHandshakeMember] = "hello";
      hello["nonce"] = m_nonce;
      if (handshake == Handshake::kProve) Send(WriteJsonText(hello));
      if (handshake == Handshake::kSkip) Send(R"({"tag":1,"code":0,"message":"","resp":{}})");
    });
    m_client.set_fail_handler([this](websocketpp::connection_hdl) { m_failed = true; });
    m_client.set_close_handler([this](websocketpp::connection_hdl) { m_closed = true; });
    m_client.set_message_handler([this](websocketpp::connection_hdl, Client::message_ptr message) {
      if (m_proven) {
        m_requests++;
        if (m_script) m_script(*this, message->get_payload());
      } else {
        Prove(message->get_payload());
      }
    });
    websocketpp::lib::error_code ec;
    Client::connection_ptr con = m_client.get_connection("ws://127.0.0.1:" + std::to_string(port) + "/", ec);
    if (!origin.empty()) con->append_header("Origin", origin);
    m_connection = con;
    m_client.connect(con);
    m_thread = std::thread([this] { m_client.run(); });
  }

  ~Peer() {
    Close();
    m_client.stop();
    m_thread.join();
  }

  void Send(const std::string& text) {
    websocketpp::lib::error_code ec;
    m_client.send(m_connection, text, websocketpp::frame::opcode::text, ec);
  }

  void Close() {
    websocketpp::lib::error_code ec;
    if (!m_closed && !m_failed) m_client.close(m_connection, websocketpp::close::status::normal, "", ec);
    WaitUntil([this] { return m_closed.load() || m_failed.load(); }, milliseconds(2000));
  }

  // True once the bridge proved itself and the peer answered with its own proof.
  bool WaitOpen() {
    return WaitUntil([this] { return m_proven || m_failed || m_closed; }, milliseconds(3000)) && m_proven && !m_closed;
  }
  // True once the bridge refused the upgrade or closed the connection.
  bool WaitRefused() {
    return WaitUntil([this] { return m_failed || m_closed; }, milliseconds(3000 + kProofWaitMs));
  }
  bool bridge_proven() const { return m_bridgeProven; }
  int requests() const { return m_requests; }

  // The request's tag as the extension echoes it.
  static std::string Tag(const std::string& request) {
    size_t start = request.find("\"tag\":") + 6;
    return request.substr(start, request.find_first_of(",}", start) - start);
  }
  static std::string Reply(const std::string& request, const std::string& resp) {
    return "{\"tag\":" + Tag(request) + ",\"code\":0,\"message\":\"\",\"resp\":" + resp + "}";
  }

 private:
  // Checks the bridge's proof and answers with the peer's own, right or not: the bridge
  // must refuse a wrong one by itself.
  void Prove(const std::string& text) {
    Json::Value proof;
    if (!ParseJsonObject(text, &proof)) return;
    m_bridgeProven = SameBridgeProof(proof["proof"].asString(), BridgeProof(m_secret, kBridgeProofLabel, m_nonce));
    Json::Value answer;
    answer[kHandshakeMember] = "proof";
    answer["proof"] = BridgeProof(m_secret, kExtensionProofLabel, proof["nonce"].asString());
    Send(WriteJsonText(answer));
    m_proven = m_bridgeProven.load();
  }

  std::string m_secret, m_nonce;
  Script m_script;
  Client m_client;
  websocketpp::connection_hdl m_connection;
  std::thread m_thread;
  std::atomic<bool> m_failed{false}, m_closed{false}, m_proven{false}, m_bridgeProven{false};
  std::atomic<int> m_requests{0};
};

Peer::Script Echo(const std::string& resp) {
  return [resp](Peer& peer, const std::string& request) { peer.Send(Peer::Reply(request, resp)); };
}

// A folder of its own for a test's bridge secret, removed with everything in it.
class SecretFolder {
 public:
  SecretFolder() {
    char folder[] = "/tmp/vl-bridge-secret-XXXXXX";
    if (::mkdtemp(folder)) m_folder = folder;
  }
  ~SecretFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  std::string File() const { return m_folder + "/" + kBridgeSecretFileName; }

 private:
  std::string m_folder;
};

class ServerTest : public ::testing::Test {
 protected:
  ServerTest() : m_port(FreeLoopbackPort()), m_manager(m_port, m_secretFolder.File()) {}
  void SetUp() override {
    ASSERT_TRUE(m_manager.StartServer());
    ASSERT_TRUE(LoadOrCreateBridgeSecret(m_secretFolder.File(), &m_secret));  // made by the start
  }
  bool Connected() {
    return WaitUntil([this] { return m_manager.IsConnected(); }, milliseconds(3000));
  }

  uint16_t m_port;
  SecretFolder m_secretFolder;
  CWebSocketManager m_manager;
  std::string m_secret;
};

// Only a peer with the extension's Origin that proves the installation's secret is taken;
// a local program that sends the Origin without the secret never becomes the peer
// requests go to, and the secret itself never travels.
TEST_F(ServerTest, OnlyTheExtensionMayConnect) {
  calvor_testkit::LogCapture log;
  std::string other_secret;
  SecretFolder other;
  ASSERT_TRUE(LoadOrCreateBridgeSecret(other.File(), &other_secret));
  struct Case {
    std::string origin;
    std::string secret;
    Peer::Handshake handshake;
  } strangers[] = {
      {"", m_secret, Peer::Handshake::kProve},
      {"http://127.0.0.1:8080", m_secret, Peer::Handshake::kProve},
      {"chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", m_secret, Peer::Handshake::kProve},
      {kExtensionOrigin, m_secret, Peer::Handshake::kSkip},
      {kExtensionOrigin, other_secret, Peer::Handshake::kProve},
  };
  auto refused = [&](const Case& c) {
    Peer stranger(m_port, c.origin, c.secret, Echo("{\"stranger\":true}"), c.handshake);
    EXPECT_TRUE(stranger.WaitRefused()) << c.origin << " " << c.secret;
    EXPECT_EQ(stranger.requests(), 0) << c.origin << " " << c.secret;
  };
  for (const Case& c : strangers) {
    refused(c);
    EXPECT_FALSE(m_manager.IsConnected()) << c.origin << " " << c.secret;
  }
  Peer extension(m_port, kExtensionOrigin, m_secret, Echo("{\"exists\":true}"));
  ASSERT_TRUE(extension.WaitOpen());
  EXPECT_TRUE(extension.bridge_proven());
  EXPECT_TRUE(Connected());
  for (const Case& c : strangers) {
    refused(c);
    std::wstring reply;
    EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"IsElementExists\",\"args\":{}}", &reply), S_OK);
    EXPECT_NE(reply.find(L"\"exists\":true"), std::wstring::npos) << c.origin << " " << c.secret;
  }
  EXPECT_NE(log.Text().find("did not prove the bridge secret"), std::string::npos);
  EXPECT_EQ(log.Text().find(m_secret), std::string::npos);
}

// A peer that opens the connection and never proves itself is closed in time, having
// got no request.
TEST_F(ServerTest, AnUnprovenConnectionIsClosedInTime) {
  Peer mute(m_port, kExtensionOrigin, m_secret, nullptr, Peer::Handshake::kSilent);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(mute.WaitRefused());
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(kProofWaitMs / 2));
  EXPECT_FALSE(m_manager.IsConnected());
  EXPECT_EQ(mute.requests(), 0);
}

TEST_F(ServerTest, ExchangeCarriesUtf8BothWays) {
  std::string seen;
  Peer extension(m_port, kExtensionOrigin, m_secret, [&](Peer& peer, const std::string& request) {
    seen = request;
    peer.Send(Peer::Reply(request, "{\"title\":\"夹具页面 \\\"top\\\"\"}"));
  });
  ASSERT_TRUE(Connected());
  std::wstring reply;
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"SetText\",\"args\":{\"layers\":[],\"text\":\"中文\"}}", &reply), S_OK);
  EXPECT_NE(seen.find("中文"), std::string::npos);
  EXPECT_NE(seen.find("\"tag\":"), std::string::npos);
  EXPECT_NE(reply.find(L"夹具页面 \\\"top\\\""), std::wstring::npos);
}

TEST_F(ServerTest, NoExtensionOrSilentExtensionFails) {
  std::wstring reply = L"untouched";
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"GetCurrentTabInfo\",\"args\":{}}", &reply), E_FAIL);
  EXPECT_EQ(reply, L"");

  Peer silent(m_port, kExtensionOrigin, m_secret);
  ASSERT_TRUE(Connected());
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"GetCurrentTabInfo\",\"args\":{}}", &reply), E_FAIL);
  auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(reply, L"");
  EXPECT_GE(waited, milliseconds(1000));
  EXPECT_LT(waited, milliseconds(3000));
}

TEST_F(ServerTest, LateReplyIsNeverTakenForTheNextRequest) {
  std::mutex lock;
  std::vector<std::string> requests;
  Peer extension(m_port, kExtensionOrigin, m_secret, [&](Peer&, const std::string& request) {
    std::lock_guard<std::mutex> hold(lock);
    requests.push_back(request);
  });
  ASSERT_TRUE(Connected());
  std::wstring reply;
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"First\",\"args\":{}}", &reply), E_FAIL);  // no answer in time

  // The late reply comes alone while the second request waits, and only once the bridge
  // has dropped it does the right one follow: a bridge that took it would answer "first".
  calvor_testkit::LogCapture log;
  std::atomic<bool> dropped{false};
  std::thread answer([&] {
    if (!WaitUntil(
            [&] {
              std::lock_guard<std::mutex> hold(lock);
              return requests.size() == 2;
            },
            milliseconds(2000)))
      return;
    std::lock_guard<std::mutex> hold(lock);
    extension.Send(Peer::Reply(requests[0], "{\"which\":\"first\"}"));
    dropped = WaitUntil([&] { return log.Text().find("dropped a reply") != std::string::npos; }, milliseconds(900));
    extension.Send(Peer::Reply(requests[1], "{\"which\":\"second\"}"));
  });
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"Second\",\"args\":{}}", &reply), S_OK);
  answer.join();
  EXPECT_TRUE(dropped);
  EXPECT_NE(reply.find(L"second"), std::wstring::npos) << WideToUtf8(reply);
}

TEST_F(ServerTest, DialogEventGoesToTheListenerNotToTheWaitingRequest) {
  std::mutex lock;
  std::vector<std::wstring> events;
  m_manager.AddEventListener([&](const std::wstring& text) {
    std::lock_guard<std::mutex> hold(lock);
    events.push_back(text);
  });
  const std::string event =
      R"({"event":"JavascriptDialogClosed","code":0,"message":"","resp":{"params":{"info":{"message":"确定？"},"result":{"result":true}}}})";
  Peer extension(m_port, kExtensionOrigin, m_secret, [&](Peer& peer, const std::string& request) {
    peer.Send(event);
    peer.Send(R"({"event":"KeepAlive"})");
    // A reply whose page text names the event is still this request's reply.
    peer.Send(Peer::Reply(request, R"({"outertext":"JavascriptDialogClosed"})"));
  });
  ASSERT_TRUE(Connected());
  std::wstring reply;
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"GetElementInfoByLayer\",\"args\":{}}", &reply), S_OK);
  EXPECT_NE(reply.find(L"\"outertext\":\"JavascriptDialogClosed\""), std::wstring::npos);
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::lock_guard<std::mutex> hold(lock);
        return !events.empty();
      },
      milliseconds(2000)));
  std::lock_guard<std::mutex> hold(lock);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], Utf8ToWide(event));
}

// A listener may itself ask the extension: it runs on a thread of its own.
TEST_F(ServerTest, ListenerMaySendThroughTheBridge) {
  std::atomic<bool> answered{false};
  m_manager.AddEventListener([&](const std::wstring&) {
    std::wstring reply;
    answered = m_manager.SendJson(L"{\"call\":\"GetCurrentTabInfo\",\"args\":{}}", &reply) == S_OK;
  });
  Peer extension(m_port, kExtensionOrigin, m_secret, [](Peer& peer, const std::string& request) {
    if (request.find("Trigger") != std::string::npos) peer.Send(R"({"event":"JavascriptDialogClosed","code":0})");
    peer.Send(Peer::Reply(request, "{}"));
  });
  ASSERT_TRUE(Connected());
  std::wstring reply;
  EXPECT_EQ(m_manager.SendJson(L"{\"call\":\"Trigger\",\"args\":{}}", &reply), S_OK);
  EXPECT_TRUE(WaitUntil([&] { return answered.load(); }, milliseconds(3000)));
}

TEST_F(ServerTest, NewestConnectionIsUsedAndSurvivesTheOldOnesClose) {
  auto first = std::make_unique<Peer>(m_port, kExtensionOrigin, m_secret, Echo("{\"peer\":1}"));
  ASSERT_TRUE(first->WaitOpen());
  Peer second(m_port, kExtensionOrigin, m_secret, Echo("{\"peer\":2}"));
  ASSERT_TRUE(second.WaitOpen());
  std::wstring reply;
  ASSERT_TRUE(WaitUntil(
      [&] { return m_manager.SendJson(L"{}", &reply) == S_OK && reply.find(L"\"peer\":2") != std::wstring::npos; },
      milliseconds(2000)));
  first.reset();  // the old connection closes
  EXPECT_TRUE(m_manager.IsConnected());
  EXPECT_EQ(m_manager.SendJson(L"{}", &reply), S_OK);
  EXPECT_NE(reply.find(L"\"peer\":2"), std::wstring::npos);
}

TEST_F(ServerTest, ServesAgainAfterAStop) {
  {
    Peer extension(m_port, kExtensionOrigin, m_secret, Echo("{}"));
    ASSERT_TRUE(Connected());
    m_manager.StopServer();
    EXPECT_FALSE(m_manager.IsConnected());
  }
  ASSERT_TRUE(m_manager.StartServer());
  Peer again(m_port, kExtensionOrigin, m_secret, Echo("{\"again\":true}"));
  ASSERT_TRUE(Connected());
  std::wstring reply;
  EXPECT_EQ(m_manager.SendJson(L"{}", &reply), S_OK);
  EXPECT_NE(reply.find(L"again"), std::wstring::npos);
}

// A command that fails leaves one ERROR line, written by the party that knows why.
TEST_F(ServerTest, AFailedCommandIsLoggedOnceWithItsCause) {
  struct Case {
    const char* name;
    Peer::Script script;  // null: no extension connects
    bool silent;          // connects and never answers
    BridgeReply::Status status;
    const char* cause;
  } cases[] = {
      {"no extension", nullptr, false, BridgeReply::Status::NoReply, "IsElementExists: no extension is connected"},
      {"silent", nullptr, true, BridgeReply::Status::NoReply,
       "IsElementExists: wait for response from chrome browser is timeout"},
      {"refused",
       [](Peer& peer, const std::string& request) {
         peer.Send("{\"tag\":" + Peer::Tag(request) + ",\"code\":1,\"message\":\"element not found\"}");
       },
       false, BridgeReply::Status::Refused, "IsElementExists failed: element not found"},
      {"not JSON", [](Peer& peer, const std::string&) { peer.Send("not json"); }, false, BridgeReply::Status::NotJson,
       "IsElementExists: the chrome response is not JSON."},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Peer> peer;
    if (c.script || c.silent) {
      peer = std::make_unique<Peer>(m_port, kExtensionOrigin, m_secret, c.script);
      ASSERT_TRUE(Connected()) << c.name;
    }
    calvor_testkit::LogCapture log;
    Json::Value args;
    args["layers"].append("//a");
    BridgeReply reply = SendBridgeCommand(&m_manager, BridgeCommand::IsElementExists, args);
    EXPECT_EQ(reply.status, c.status) << c.name;
    std::string text = log.Text();
    size_t errors = 0;
    for (size_t at = text.find("E-"); at != std::string::npos; at = text.find("\nE-", at + 1)) ++errors;
    EXPECT_EQ(errors, 1u) << c.name << "\n" << text;
    EXPECT_NE(text.find(c.cause), std::string::npos) << c.name << "\n" << text;
  }
}

// A plain HTTP request is answered with the size of its body.
TEST_F(ServerTest, AnswersPlainHttp) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = calvor_testkit::LoopbackAddress(m_port);
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::string request = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 12\r\n\r\nhello world!";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[1024];
  for (ssize_t n;
       answer.find("bytes of body data.") == std::string::npos && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
    answer.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_NE(answer.find("got HTTP request with 12 bytes of body data."), std::string::npos) << answer;
}

TEST(WebSocketServer, SecondServerOnTheSamePortFailsToStart) {
  uint16_t port = FreeLoopbackPort();
  SecretFolder secret;
  WebSocketServerOpreate first(port, secret.File()), second(port, secret.File());
  ASSERT_EQ(first.StartWork(), 0);
  EXPECT_EQ(second.StartWork(), -1);
  first.StopWork();
  EXPECT_EQ(second.StartWork(), 0);
}

// A port that an established connection uses as its local port is not served.
TEST(WebSocketServer, PortInUseByAConnectionIsNotServed) {
  uint16_t port = FreeLoopbackPort();
  int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0),
      client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = calvor_testkit::LoopbackAddress(0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  sockaddr_in local = calvor_testkit::LoopbackAddress(port);
  ASSERT_EQ(::bind(client, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  EXPECT_TRUE(BridgePortConnected(port));
  SecretFolder secret;
  WebSocketServerOpreate server(port, secret.File());
  EXPECT_EQ(server.StartWork(), -1);
  ::close(client);
  ::close(listener);
}

}  // namespace

// Without a secret there is nothing to check a peer by: the server does not start.
TEST(WebSocketServer, NoSecretNoServer) {
  uint16_t port = FreeLoopbackPort();
  WebSocketServerOpreate server(port, "/nonexistent-folder/" + std::string(kBridgeSecretFileName));
  EXPECT_EQ(server.StartWork(), -1);
}
