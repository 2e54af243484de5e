#include "service/tests/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/request_signature.h"

std::string SignatureLines(const std::string& client_key, const std::string& method, const std::string& path,
                           const std::string& body_digest) {
  std::string lines;
  for (const auto& [name, value] : SignRequest(client_key, method, path, body_digest))
    lines += name + ": " + value + "\r\n";
  return lines;
}

CRawConnection::CRawConnection(int port) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

CRawConnection::~CRawConnection() {
  if (fd_ >= 0) close(fd_);
}

bool CRawConnection::Send(const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t n = send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

void CRawConnection::EndSending() { shutdown(fd_, SHUT_WR); }

size_t CRawConnection::Flood(const std::string& text, size_t most) {
  size_t sent = 0, offset = 0;
  while (sent < most) {
    pollfd p{fd_, POLLIN | POLLOUT, 0};
    if (poll(&p, 1, 5000) <= 0 || (p.revents & (POLLIN | POLLERR | POLLHUP))) break;  // answered or gone
    ssize_t n = send(fd_, text.data() + offset, text.size() - offset, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
    offset = (offset + static_cast<size_t>(n)) % text.size();
  }
  return sent;
}

int CRawConnection::Reply(std::chrono::milliseconds wait, std::string* text) {
  auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    size_t head_end = received_.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      if (received_.compare(0, 10, "HTTP/1.1 1") == 0) break;  // an interim reply: its head only
      size_t length_at = received_.find("Content-Length: ");
      if (length_at != std::string::npos && length_at < head_end &&
          received_.size() >= head_end + 4 + std::strtoul(received_.c_str() + length_at + 16, nullptr, 10))
        break;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) break;
    received_.append(buf, static_cast<size_t>(n));
  }
  if (text) *text = received_;
  if (received_.compare(0, 9, "HTTP/1.1 ") != 0) return 0;
  int status = std::atoi(received_.c_str() + 9);
  size_t head_end = received_.find("\r\n\r\n");
  if (status < 200 && head_end != std::string::npos) received_.erase(0, head_end + 4);
  return status;
}

bool CRawConnection::ClosedWithin(std::chrono::milliseconds wait) {
  auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char buf[65536];
    ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return true;
    received_.append(buf, static_cast<size_t>(n));
  }
}
