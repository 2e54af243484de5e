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
  size_t head_bytes = 64 << 10;
  std::chrono::milliseconds head_time{10000};
  // Bytes of a body as they travel, chunk framing included; the readers of the
  // body hold its content to the service's own limit.
  size_t body_bytes = 1 << 20;
  // A line of the body's framing (a chunk's size line, a trailer) at most; a longer
  // one passes the body's limit.
  size_t framing_line_bytes = 4096;
  std::chrono::milliseconds body_time{60000};
  // Longest wait for the next byte, and for room to write.
  std::chrono::milliseconds stall_time{5000};
};

class CConnectionStream : public httplib::Stream {
 public:
  // arrived: what was read of the connection already, read first. stopping: true
  // once the server stops; waits end then.
  CConnectionStream(int fd, const SConnectionLimits& limits, const std::atomic<bool>& stopping,
                    std::string arrived = std::string());
  ~CConnectionStream() override;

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
  // What was received and not read (the start of a next request).
  std::string TakeUnread();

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
  size_t line_bytes_ = 0;  // of a framing line read so far
  std::string received_;
  size_t offset_ = 0;  // in received_
};
