#include "service/http/connection_stream.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Waits are cut into slices so that a stopping server is noticed soon.
constexpr std::chrono::milliseconds kSlice{200};

void AddressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int rc = peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len)
                : getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  if (rc != 0) return;
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return;
  ip = host;
  port = std::atoi(service);
}

}  // namespace

CConnectionStream::CConnectionStream(int fd, const SConnectionLimits& limits, const std::atomic<bool>& stopping,
                                     std::string arrived)
    : fd_(fd), limits_(limits), stopping_(stopping), received_(std::move(arrived)) {}

CConnectionStream::~CConnectionStream() = default;

bool CConnectionStream::Wait(short event, Clock::time_point until) const {
  for (;;) {
    if (stopping_) return false;
    auto now = Clock::now();
    if (now >= until) return false;
    auto slice = std::min<Clock::duration>(until - now, kSlice);
    pollfd p{fd_, event, 0};
    int rc = poll(&p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
    if (rc > 0) return (p.revents & (event | POLLHUP | POLLERR)) != 0;
    if (rc < 0 && errno != EINTR) return false;
  }
}

void CConnectionStream::BeginRequest() {
  phase_ = EPhase::Head;
  phase_bytes_ = 0;
  deadline_ = Clock::now() + limits_.head_time;
}

void CConnectionStream::BeginBody() {
  phase_ = EPhase::Body;
  phase_bytes_ = 0;
  line_bytes_ = 0;
  deadline_ = Clock::now() + limits_.body_time;
}

std::string CConnectionStream::TakeUnread() {
  std::string unread = received_.substr(offset_);
  received_.clear();
  offset_ = 0;
  return unread;
}

ssize_t CConnectionStream::Fail() {
  broken_ = true;
  return -1;
}

bool CConnectionStream::is_readable() const {
  if (offset_ < received_.size()) return true;
  Clock::time_point until = Clock::now() + limits_.stall_time;
  return Wait(POLLIN, phase_ == EPhase::Idle ? until : std::min(until, deadline_));
}

bool CConnectionStream::is_writable() const { return Wait(POLLOUT, Clock::now() + limits_.stall_time); }

ssize_t CConnectionStream::read(char* ptr, size_t size) {
  if (broken_) return -1;
  if (phase_ != EPhase::Idle) {
    size_t limit = phase_ == EPhase::Head ? limits_.head_bytes : limits_.body_bytes;
    if (phase_bytes_ >= limit) {
      over_limit_ = phase_ == EPhase::Body;
      return Fail();
    }
    size = std::min(size, limit - phase_bytes_);
  }
  if (offset_ == received_.size()) {
    if (!is_readable()) return Fail();
    received_.resize(16384);
    ssize_t n;
    do {
      n = recv(fd_, &received_[0], received_.size(), 0);
    } while (n < 0 && errno == EINTR);
    received_.resize(n > 0 ? static_cast<size_t>(n) : 0);
    offset_ = 0;
    if (n <= 0) return Fail();
  }
  size_t n = std::min(size, received_.size() - offset_);
  std::memcpy(ptr, received_.data() + offset_, n);
  offset_ += n;
  phase_bytes_ += n;
  // The library reads the lines of a body's framing a byte at a time, and its data
  // in larger pieces: a run of single bytes without a line feed is one line.
  if (phase_ == EPhase::Body) {
    line_bytes_ = size == 1 && *ptr != '\n' ? line_bytes_ + 1 : 0;
    if (line_bytes_ > limits_.framing_line_bytes) {
      over_limit_ = true;
      return Fail();
    }
  }
  return static_cast<ssize_t>(n);
}

ssize_t CConnectionStream::write(const char* ptr, size_t size) {
  if (!is_writable()) return -1;
  ssize_t n;
  do {
    n = send(fd_, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

void CConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const { AddressOf(fd_, true, ip, port); }

void CConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const { AddressOf(fd_, false, ip, port); }
