#pragma once
// One client connection as the HTTP library reads and writes it, with the limits a
// request must keep: its head (request line and headers) within a size and a
// deadline, its body within a size and a deadline. A read that would pass a limit
// fails, which ends the request; the connection is then closed, so that the rest of
// an unread body is never taken for the next request.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

struct SConnectionLimits {
  size_t head_bytes = 1 << 20;
  std::chrono::milliseconds head_time{10000};
  // Bytes of a body as they travel, chunk framing included; the readers of the
  // body hold its content to the service's own limit.
  size_t body_bytes = 1 << 20;
  std::chrono::milliseconds body_time{60000};
  // Longest wait for the next byte, and for room to write.
  std::chrono::milliseconds stall_time{5000};
};

class CConnectionStream : public httplib::Stream {
 public:
  // stopping: true once the server stops; waits end then.
  CConnectionStream(int fd, const SConnectionLimits& limits, const std::atomic<bool>& stopping);
  ~CConnectionStream() override;

  // Waits up to the time for the first byte of a next request.
  bool AwaitRequest(std::chrono::milliseconds idle);
  // The head of a new request is read from now on.
  void BeginRequest();
  // The head has been read; what follows is the body.
  void BeginBody();
  // A read failed (a limit, a deadline, a closed or broken connection) or a reader
  // left the body unread: the connection cannot carry another request.
  bool Broken() const { return broken_; }
  void Abandon() { broken_ = true; }
  // A body passed its size limit.
  bool OverLimit() const { return over_limit_; }

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return fd_; }

 private:
  using Clock = std::chrono::steady_clock;
  enum class EPhase { Idle, Head, Body };
  // Waits until the socket has the event or the time passes; false on time, stop
  // or error.
  bool Wait(short event, Clock::time_point until) const;
  ssize_t Fail();

  int fd_;
  SConnectionLimits limits_;
  const std::atomic<bool>& stopping_;
  EPhase phase_ = EPhase::Idle;
  size_t phase_bytes_ = 0;
  Clock::time_point deadline_;
  bool broken_ = false;
  bool over_limit_ = false;
  char buffer_[16384];
  size_t buffered_ = 0;
  size_t offset_ = 0;
};
