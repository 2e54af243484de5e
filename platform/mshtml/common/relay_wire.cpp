#include "platform/mshtml/common/relay_wire.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace vl_mshtml {

bool MessageBuffer::ReadFrom(int fd) {
  if (start_ > 0 && start_ * 2 > data_.size()) {
    data_.erase(0, start_);
    start_ = 0;
  }
  char chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      data_.append(chunk, size_t(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

MessageBuffer::Next MessageBuffer::Take(std::string* message) {
  size_t end = data_.find('\0', start_);
  if (end == std::string::npos) return data_.size() - start_ > kMaxMessageBytes ? kTooLarge : kNone;
  if (end - start_ > kMaxMessageBytes) return kTooLarge;
  message->assign(data_, start_, end - start_);
  start_ = end + 1;
  if (start_ == data_.size()) {
    data_.clear();
    start_ = 0;
  }
  return kMessage;
}

bool SendMessageText(int fd, const std::string& text) {
  std::string framed = text;
  framed.push_back('\0');
  const char* p = framed.data();
  size_t left = framed.size();
  while (left > 0) {
    // A socket never raises SIGPIPE here; a pipe is written by the launcher, which
    // ignores the signal.
    ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{fd, POLLOUT, 0};
      ::poll(&out, 1, 1000);
      continue;
    }
    if (n <= 0) return false;
    p += n;
    left -= size_t(n);
  }
  return true;
}

}  // namespace vl_mshtml
