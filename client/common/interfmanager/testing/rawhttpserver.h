#pragma once
// A loopback HTTP server for tests: it records the exact bytes of every request and answers
// each with a scripted reply (pieces written with pauses between them, a reply cut short, or
// no reply at all). Listens on 127.0.0.1 on a free port; one thread per connection.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SRecordedRequest {
  std::string raw;  // request line, headers and body as received
  std::string method;
  std::string target;   // path and query
  std::string headers;  // the header block (without the request line), CR LF separated
  std::string body;
  // The value of the first header of that name (any case), or empty.
  std::string Header(const std::string& name) const;
};

struct SScriptedReply {
  std::vector<std::string> pieces;  // raw bytes written in order, each followed by the pause
  int pauseMs = 0;
  bool hang = false;  // after the pieces, keep the connection open without a word until the client leaves
};

class CRawHttpServer {
 public:
  using Handler = std::function<SScriptedReply(const SRecordedRequest&)>;

  explicit CRawHttpServer(Handler handler);
  ~CRawHttpServer();
  CRawHttpServer(const CRawHttpServer&) = delete;
  CRawHttpServer& operator=(const CRawHttpServer&) = delete;

  int Port() const { return m_port; }
  std::string Url(const std::string& path) const;
  std::wstring WUrl(const std::string& path) const;
  std::vector<SRecordedRequest> Requests() const;
  int Connections() const { return m_connections.load(); }
  // Waits until `count` requests have arrived; false after `timeoutMs`.
  bool WaitForRequests(size_t count, int timeoutMs) const;

  // A whole reply with Content-Length, written at once.
  static SScriptedReply Reply(int status, const std::string& body,
                              const std::string& contentType = "application/json;charset=UTF-8");
  // The status line and headers of a reply of that length (for replies written in pieces).
  static std::string ReplyHead(int status, size_t contentLength,
                               const std::string& contentType = "application/json;charset=UTF-8");

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler m_handler;
  int m_listenFd = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_connections{0};
  mutable std::mutex m_lock;
  mutable std::condition_variable m_arrived;
  std::vector<SRecordedRequest> m_requests;
  std::vector<std::thread> m_threads;
  std::thread m_acceptor;
};

// A loopback port on which nothing listens.
int ClosedLoopbackPort();
