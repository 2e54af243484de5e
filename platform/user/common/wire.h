#pragma once
// Frames exchanged with the broker and between message endpoints: a 32-bit body
// length, then the body (a 16-bit frame type and its fields). Every field read is
// bounds-checked; a frame that does not parse is refused, never trusted.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/un.h>

namespace vl_wire {

constexpr uint32_t kMaxBrokerFrame = 4u << 20;   // window records, lists, names
constexpr uint32_t kMaxPeerFrame = 1024u << 20;  // message payloads (WM_COPYDATA)
constexpr uint32_t kMaxClassChars = 256;         // class names, as the system limits them
constexpr uint32_t kMaxTextBytes = 1u << 20;     // window texts kept in the table

class Writer {
 public:
  explicit Writer(uint16_t type) {
    buf_.resize(4);
    U16(type);
  }
  Writer& U8(uint8_t v) { return Raw(&v, 1); }
  Writer& U16(uint16_t v) { return Raw(&v, 2); }
  Writer& U32(uint32_t v) { return Raw(&v, 4); }
  Writer& I32(int32_t v) { return Raw(&v, 4); }
  Writer& U64(uint64_t v) { return Raw(&v, 8); }
  Writer& I64(int64_t v) { return Raw(&v, 8); }
  Writer& Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    return Raw(s.data(), s.size());
  }
  // The whole frame, length prefix included.
  const std::string& Finish() {
    uint32_t n = static_cast<uint32_t>(buf_.size() - 4);
    std::memcpy(&buf_[0], &n, 4);
    return buf_;
  }

 private:
  Writer& Raw(const void* p, size_t n) {
    buf_.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string buf_;
};

class Reader {
 public:
  explicit Reader(std::string_view body) : p_(body.data()), n_(body.size()) {}
  uint8_t U8() { return Get<uint8_t>(); }
  uint16_t U16() { return Get<uint16_t>(); }
  uint32_t U32() { return Get<uint32_t>(); }
  int32_t I32() { return Get<int32_t>(); }
  uint64_t U64() { return Get<uint64_t>(); }
  int64_t I64() { return Get<int64_t>(); }
  std::string_view Str(size_t max = SIZE_MAX) {
    uint32_t len = U32();
    if (!ok_ || len > n_ || len > max) {
      ok_ = false;
      return {};
    }
    std::string_view s(p_, len);
    p_ += len;
    n_ -= len;
    return s;
  }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return ok_ && n_ == 0; }

 private:
  template <class T>
  T Get() {
    T v{};
    if (!ok_ || n_ < sizeof(T)) {
      ok_ = false;
      return v;
    }
    std::memcpy(&v, p_, sizeof(T));
    p_ += sizeof(T);
    n_ -= sizeof(T);
    return v;
  }
  const char* p_;
  size_t n_;
  bool ok_ = true;
};

// Collects bytes read from a non-blocking socket and cuts them into frames.
class FrameBuffer {
 public:
  // Reads what the socket has. false on end of stream or a socket error.
  bool ReadFrom(int fd);
  enum Next { kNone, kFrame, kBad };
  // kFrame: `body` holds the next frame's body. kBad: a frame over `max` or
  // shorter than its type.
  Next Take(std::string* body, uint32_t max);

 private:
  std::string data_;
  size_t start_ = 0;
};

// Blocking helpers (MSG_NOSIGNAL: a closed peer is an error, never a signal).
bool SendAll(int fd, std::string_view data);
// Reads one whole frame; false on end of stream, error, or a frame over `max`.
bool RecvFrame(int fd, std::string* body, uint32_t max);

// A Unix socket address for `path`; false when the path is too long for one.
bool MakeAddress(const std::string& path, sockaddr_un* addr);
// The uid and the process id of the process at the other end of a connected Unix
// socket (-1 unknown).
long PeerUid(int fd);
long PeerPid(int fd);

}  // namespace vl_wire
