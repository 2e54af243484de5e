#include "platform/user/common/wire.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vl_wire {

bool FrameBuffer::ReadFrom(int fd) {
  char chunk[65536];
  for (;;) {
    ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      if (start_ > 0 && start_ == data_.size()) {
        data_.clear();
        start_ = 0;
      }
      data_.append(chunk, static_cast<size_t>(n));
      if (static_cast<size_t>(n) < sizeof chunk) return true;
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

FrameBuffer::Next FrameBuffer::Take(std::string* body, uint32_t max) {
  size_t avail = data_.size() - start_;
  if (avail < 4) return kNone;
  uint32_t len;
  std::memcpy(&len, data_.data() + start_, 4);
  if (len > max || len < 2) return kBad;
  if (avail < 4 + static_cast<size_t>(len)) return kNone;
  body->assign(data_, start_ + 4, len);
  start_ += 4 + static_cast<size_t>(len);
  if (start_ == data_.size()) {
    data_.clear();
    start_ = 0;
  } else if (start_ > (1u << 20) && start_ * 2 > data_.size()) {
    data_.erase(0, start_);
    start_ = 0;
  }
  return kFrame;
}

bool SendAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, -1);
      continue;
    }
    return false;
  }
  return true;
}

static bool RecvExact(int fd, char* p, size_t n) {
  while (n > 0) {
    ssize_t r = recv(fd, p, n, 0);
    if (r > 0) {
      p += r;
      n -= static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pf{fd, POLLIN, 0};
      poll(&pf, 1, -1);
      continue;
    }
    return false;
  }
  return true;
}

bool RecvFrame(int fd, std::string* body, uint32_t max) {
  uint32_t len;
  if (!RecvExact(fd, reinterpret_cast<char*>(&len), 4)) return false;
  if (len > max || len < 2) return false;
  body->resize(len);
  return RecvExact(fd, &(*body)[0], len);
}

bool MakeAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.data(), path.size());
  return true;
}

static bool PeerCredentials(int fd, ucred* cred) {
  socklen_t len = sizeof *cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, cred, &len) == 0;
}

long PeerUid(int fd) {
  ucred cred{};
  return PeerCredentials(fd, &cred) ? static_cast<long>(cred.uid) : -1;
}

long PeerPid(int fd) {
  ucred cred{};
  return PeerCredentials(fd, &cred) ? static_cast<long>(cred.pid) : -1;
}

}  // namespace vl_wire
