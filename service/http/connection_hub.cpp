#include "service/http/connection_hub.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "service/log.h"

namespace {

// Connections closing gently at once, at most; past it they close at once.
constexpr size_t kMostDraining = 256;
constexpr std::chrono::milliseconds kDrainTime{1000};
constexpr size_t kDrainBytes = 64u << 20;
// How often deadlines are looked at.
constexpr int kTickMs = 100;

const char kRefusal[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 42\r\n"
    "Connection: close\r\n\r\nthe service has too many connections open\n";

// Each connection takes a descriptor: the limit stays below what the process may open.
size_t DescriptorRoom() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
  size_t spare = kMostDraining + 128;
  return limit.rlim_cur > spare ? static_cast<size_t>(limit.rlim_cur) - spare : 1;
}

}  // namespace

CConnectionHub::CConnectionHub(const SConnectionCaps& caps, const SConnectionLimits& limits, Serve serve)
    : caps_(caps),
      limits_(limits),
      serve_(std::move(serve)),
      most_open_(std::min(caps.connections, DescriptorRoom())),
      pool_(new CConnectionPool(caps.threads_ready, caps.threads_most)) {
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_fd_;
  epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &event);
  watcher_ = std::thread(&CConnectionHub::Watch, this);
}

CConnectionHub::~CConnectionHub() {
  shutdown();
  close(wake_fd_);
  close(epoll_fd_);
}

void CConnectionHub::shutdown() {
  if (stopping_.exchange(true)) return;
  uint64_t one = 1;
  (void)!write(wake_fd_, &one, sizeof one);
  watcher_.join();
  // Requests being served end soon: their waits end with the server's stop.
  pool_->shutdown();
}

size_t CConnectionHub::Open() {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

void CConnectionHub::Admit(int fd) {
  std::string peer = peers_.Of(fd);
  bool admitted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t& from_peer = per_peer_[peer];
    admitted = open_ < most_open_ && from_peer < caps_.per_peer;
    if (admitted) {
      ++open_;
      ++from_peer;
    } else if (from_peer == 0) {
      per_peer_.erase(peer);
    }
  }
  if (!admitted) return Refuse(fd, peer);
  SWaiting waiting;
  waiting.peer = std::move(peer);
  waiting.deadline = Clock::now() + limits_.head_time;
  waiting.requests_left = caps_.requests_per_connection;
  Post(fd, std::move(waiting));
}

void CConnectionHub::Refuse(int fd, const std::string& peer) {
  (void)!send(fd, kRefusal, sizeof kRefusal - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  Drain(fd);
  // One line now and then, not one per refused connection.
  std::lock_guard<std::mutex> lock(mutex_);
  ++refusals_unlogged_;
  Clock::time_point now = Clock::now();
  if (now - last_refusal_log_ < std::chrono::seconds(10)) return;
  LogWarn("connections refused, too many open (" + std::to_string(refusals_unlogged_) + ", the last from " + peer +
          ")");
  refusals_unlogged_ = 0;
  last_refusal_log_ = now;
}

void CConnectionHub::Post(int fd, SWaiting waiting) {
  bool posted = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (watching_) {
      posted_.emplace_back(fd, std::move(waiting));
      posted = true;
    }
  }
  if (posted) {
    uint64_t one = 1;
    (void)!write(wake_fd_, &one, sizeof one);
    return;
  }
  // The hub stops: the connection ends here.
  close(fd);
  if (waiting.wait == EWait::Drain) {
    std::lock_guard<std::mutex> lock(mutex_);
    --draining_;
  } else {
    Release(waiting.peer);
  }
}

void CConnectionHub::Drain(int fd) {
  ::shutdown(fd, SHUT_WR);
  bool room;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    room = draining_ < kMostDraining && watching_;
    if (room) ++draining_;
  }
  if (!room) {
    close(fd);
    return;
  }
  SWaiting waiting;
  waiting.wait = EWait::Drain;
  waiting.deadline = Clock::now() + kDrainTime;
  Post(fd, std::move(waiting));
}

void CConnectionHub::Release(const std::string& peer) {
  std::lock_guard<std::mutex> lock(mutex_);
  --open_;
  auto it = per_peer_.find(peer);
  if (it != per_peer_.end() && --it->second == 0) per_peer_.erase(it);
}

void CConnectionHub::Finished(int fd, const std::string& peer, SServed served, size_t requests_left) {
  if (served.after == EAfter::Keep && requests_left > 0 && !stopping_) {
    SWaiting waiting;
    waiting.peer = peer;
    waiting.requests_left = requests_left;
    waiting.arrived = std::move(served.unread);
    // Bytes already here begin the next request.
    waiting.wait = waiting.arrived.empty() ? EWait::Request : EWait::Head;
    waiting.deadline = Clock::now() + (waiting.arrived.empty() ? caps_.idle_time : limits_.head_time);
    return Post(fd, std::move(waiting));
  }
  Release(peer);
  if (served.after == EAfter::Drain) return Drain(fd);
  ::shutdown(fd, SHUT_RDWR);
  close(fd);
}

void CConnectionHub::Watch() {
  auto next_expiry = Clock::now();
  std::vector<epoll_event> events(256);
  while (!stopping_) {
    int n = epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), kTickMs);
    TakePosted();
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == wake_fd_) {
        uint64_t count;
        (void)!read(wake_fd_, &count, sizeof count);
      } else if (waiting_.count(fd)) {
        OnReadable(fd);
      }
    }
    if (Clock::now() >= next_expiry) {
      Expire();
      next_expiry = Clock::now() + std::chrono::milliseconds(kTickMs);
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    watching_ = false;
  }
  TakePosted();
  while (!waiting_.empty()) Drop(waiting_.begin()->first, false);
}

void CConnectionHub::TakePosted() {
  std::vector<std::pair<int, SWaiting>> posted;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    posted.swap(posted_);
  }
  for (auto& entry : posted) {
    int fd = entry.first;
    SWaiting& waiting = waiting_[fd] = std::move(entry.second);
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = fd;
    epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
    // A kept-alive connection may bring its next request along.
    if (!waiting.arrived.empty()) Examine(fd, waiting);
  }
}

void CConnectionHub::OnReadable(int fd) {
  SWaiting& waiting = waiting_[fd];
  char buffer[16384];
  ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) return Drop(fd, false);
  if (waiting.wait == EWait::Drain) {
    waiting.scanned += static_cast<size_t>(n);
    if (waiting.scanned > kDrainBytes) Drop(fd, false);
    return;
  }
  waiting.arrived.append(buffer, static_cast<size_t>(n));
  if (waiting.wait == EWait::Request) {
    waiting.wait = EWait::Head;
    waiting.deadline = Clock::now() + limits_.head_time;
  }
  Examine(fd, waiting);
}

void CConnectionHub::Examine(int fd, SWaiting& waiting) {
  if (waiting.wait != EWait::Body && !BodyFollows(fd, waiting)) return;
  if (waiting.wait == EWait::Body && (!Count(waiting) || BodyArrived(waiting))) HandOff(fd);
}

bool CConnectionHub::BodyFollows(int fd, SWaiting& waiting) {
  SArrival arrival = ExamineArrival(waiting.arrived, &waiting.scanned, limits_.body_bytes);
  if (!arrival.head_complete || arrival.head_bytes > limits_.head_bytes) {
    // A head past its limit ends the connection, unanswered.
    if (waiting.arrived.size() > limits_.head_bytes) Drop(fd, true);
    return false;
  }
  if (arrival.expects_continue && arrival.framing != EBodyFraming::None) {
    static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
    if (send(fd, kContinue, sizeof kContinue - 1, MSG_DONTWAIT | MSG_NOSIGNAL) != sizeof kContinue - 1) {
      Drop(fd, false);
      return false;
    }
    TakeContinueExpectation(&waiting.arrived, &arrival);
  }
  waiting.wanted = arrival.wanted;
  if (arrival.framing == EBodyFraming::Chunked)
    waiting.chunks.emplace(arrival.head_bytes, limits_.framing_line_bytes, limits_.body_bytes);
  waiting.wait = EWait::Body;
  waiting.deadline = Clock::now() + limits_.body_time;
  return true;
}

bool CConnectionHub::BodyArrived(SWaiting& waiting) {
  if (!waiting.chunks) return waiting.arrived.size() >= waiting.wanted;
  // Framing that is broken or too long is the serving thread's to refuse.
  return waiting.chunks->Scan(waiting.arrived) != CChunkedBodyScan::EState::More ||
         waiting.arrived.size() - waiting.wanted > limits_.body_bytes;
}

bool CConnectionHub::Count(SWaiting& waiting) {
  buffered_ += waiting.arrived.size() - waiting.counted;
  waiting.counted = waiting.arrived.size();
  return buffered_ <= caps_.most_buffered;
}

CConnectionHub::SWaiting CConnectionHub::Take(int fd) {
  epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
  SWaiting waiting = std::move(waiting_[fd]);
  waiting_.erase(fd);
  buffered_ -= waiting.counted;
  waiting.counted = 0;
  return waiting;
}

void CConnectionHub::HandOff(int fd) {
  auto waiting = std::make_shared<SWaiting>(Take(fd));
  pool_->enqueue([this, fd, waiting] {
    bool last = waiting->requests_left <= 1;
    SServed served = serve_(fd, std::move(waiting->arrived), last);
    Finished(fd, waiting->peer, std::move(served), waiting->requests_left - 1);
  });
}

void CConnectionHub::Drop(int fd, bool gently) {
  SWaiting waiting = Take(fd);
  if (waiting.wait == EWait::Drain) {
    close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    --draining_;
    return;
  }
  Release(waiting.peer);
  if (gently && !stopping_) return Drain(fd);
  close(fd);
}

void CConnectionHub::Expire() {
  Clock::time_point now = Clock::now();
  std::vector<int> expired;
  for (const auto& entry : waiting_)
    if (entry.second.deadline <= now) expired.push_back(entry.first);
  for (int fd : expired) Drop(fd, false);
}
