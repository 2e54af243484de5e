#include "client/common/interfmanager/testing/rawhttpserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

#include "platform/base/wide.h"

namespace {

int ListenOnLoopback(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error("cannot listen on loopback");
  *port = ntohs(addr.sin_port);
  return fd;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

bool SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string SRecordedRequest::Header(const std::string& name) const {
  std::string wanted = Lower(name) + ":";
  size_t pos = 0;
  while (pos < headers.size()) {
    size_t end = headers.find("\r\n", pos);
    if (end == std::string::npos) end = headers.size();
    std::string line = headers.substr(pos, end - pos);
    if (Lower(line.substr(0, wanted.size())) == wanted) {
      std::string value = line.substr(wanted.size());
      size_t start = value.find_first_not_of(' ');
      return start == std::string::npos ? std::string() : value.substr(start);
    }
    pos = end + 2;
  }
  return std::string();
}

CRawHttpServer::CRawHttpServer(Handler handler) : m_handler(std::move(handler)) {
  m_listenFd = ListenOnLoopback(&m_port);
  m_acceptor = std::thread([this] { AcceptLoop(); });
}

CRawHttpServer::~CRawHttpServer() {
  m_stop = true;
  shutdown(m_listenFd, SHUT_RDWR);
  m_acceptor.join();
  close(m_listenFd);
  for (std::thread& t : m_threads) t.join();
}

std::string CRawHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::wstring CRawHttpServer::WUrl(const std::string& path) const { return Utf8ToWide(Url(path)); }

std::vector<SRecordedRequest> CRawHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_requests;
}

bool CRawHttpServer::WaitForRequests(size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> lock(m_lock);
  return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

std::string CRawHttpServer::ReplyHead(int status, size_t contentLength, const std::string& contentType) {
  const char* reason = status == 200   ? "OK"
                       : status == 404 ? "Not Found"
                       : status == 500 ? "Internal Server Error"
                                       : "Status";
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType +
         "\r\nContent-Length: " + std::to_string(contentLength) + "\r\nConnection: close\r\n\r\n";
}

SScriptedReply CRawHttpServer::Reply(int status, const std::string& body, const std::string& contentType) {
  SScriptedReply reply;
  reply.pieces.push_back(ReplyHead(status, body.size(), contentType) + body);
  return reply;
}

void CRawHttpServer::AcceptLoop() {
  while (!m_stop) {
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down
    }
    ++m_connections;
    std::lock_guard<std::mutex> lock(m_lock);
    m_threads.emplace_back([this, fd] { Serve(fd); });
  }
}

void CRawHttpServer::Serve(int fd) {
  SRecordedRequest request;
  std::string& raw = request.raw;
  size_t headerEnd = std::string::npos;
  size_t wanted = std::string::npos;
  char buf[65536];
  while (wanted == std::string::npos || raw.size() < wanted) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 200) == 0) {
      if (m_stop) break;
      continue;
    }
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    raw.append(buf, static_cast<size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = raw.find("\r\n\r\n")) != std::string::npos) {
      size_t lineEnd = raw.find("\r\n");
      std::string line = raw.substr(0, lineEnd);
      size_t sp1 = line.find(' ');
      size_t sp2 = line.find(' ', sp1 + 1);
      request.method = line.substr(0, sp1);
      request.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
      request.headers = lineEnd == headerEnd ? std::string() : raw.substr(lineEnd + 2, headerEnd - lineEnd - 2);
      std::string length = request.Header("Content-Length");
      wanted = headerEnd + 4 + (length.empty() ? 0 : std::stoul(length));
    }
  }
  if (wanted == std::string::npos || raw.size() < wanted) {
    close(fd);  // the client left before its request was whole
    return;
  }
  request.body = raw.substr(headerEnd + 4);
  SScriptedReply reply = m_handler(request);
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_requests.push_back(request);
  }
  m_arrived.notify_all();
  for (const std::string& piece : reply.pieces) {
    if (!SendAll(fd, piece)) break;
    if (reply.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
  }
  if (reply.hang) {
    while (!m_stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) > 0 && recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
  }
  shutdown(fd, SHUT_WR);
  close(fd);
}

int ClosedLoopbackPort() {
  int port = 0;
  int fd = ListenOnLoopback(&port);
  close(fd);
  return port;
}
