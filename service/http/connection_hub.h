#pragma once
// Where the server's accepted connections wait for their requests. One thread watches
// every open connection and reads what arrives without blocking; only a request whose
// head and body have arrived (see request_arrival.h) goes to a thread of the pool,
// and a kept-alive connection comes back here between requests. A slow or idle client
// therefore holds a socket and a buffer, never a thread, and is dropped at its
// deadline. The buffers of all waiting requests together are bounded: past the bound
// a request goes to its thread with what has arrived, and the thread reads the rest.
// Connections are limited per peer (see peer_identity.h) and in all; one past a limit
// is answered 503 at once.
//
// It is the server's task queue: the accept loop hands each accepted socket on at
// once (enqueue runs the task, which calls Admit).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "service/http/connection_pool.h"
#include "service/http/connection_stream.h"
#include "service/http/peer_identity.h"
#include "service/http/request_arrival.h"

struct SConnectionCaps {
  size_t connections = 4096;  // open at once, all peers together
  size_t per_peer = 1024;     // open at once from one peer
  size_t threads_ready = 32;  // threads kept ready for requests
  size_t threads_most = 512;  // threads at most; further requests wait their turn
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds idle_time{5000};
  size_t requests_per_connection = 1000;
  // Bytes of requests held while they arrive, all connections together.
  size_t most_buffered = 256u << 20;
};

class CConnectionHub : public httplib::TaskQueue {
 public:
  // What became of a connection after one request.
  enum class EAfter {
    Keep,   // it may carry another request; the unread bytes begin it
    Close,  // it ends normally
    Drain,  // it ends while the client may still be sending: closed gently
  };
  struct SServed {
    EAfter after = EAfter::Close;
    std::string unread;
  };
  // Serves the request that has arrived (the bytes given, the rest still on the
  // socket) on a pool thread; last: the connection closes after it.
  using Serve = std::function<SServed(int fd, std::string arrived, bool last)>;

  CConnectionHub(const SConnectionCaps& caps, const SConnectionLimits& limits, Serve serve);
  ~CConnectionHub() override;

  // Takes a connection just accepted; never blocks.
  void Admit(int fd);
  // Connections open and counted against the limits.
  size_t Open();

  void enqueue(std::function<void()> fn) override { fn(); }
  void shutdown() override;

 private:
  using Clock = std::chrono::steady_clock;
  enum class EWait { Request, Head, Body, Drain };
  struct SWaiting {
    std::string peer;  // empty while draining: no longer counted
    EWait wait = EWait::Request;
    Clock::time_point deadline;
    std::string arrived;
    size_t scanned = 0;
    size_t wanted = 0;
    std::optional<CChunkedBodyScan> chunks;  // a chunked body followed as it arrives
    size_t counted = 0;                      // of `arrived`, counted in buffered_
    size_t requests_left = 0;
  };

  void Watch();
  // Hands a connection to the watching thread.
  void Post(int fd, SWaiting waiting);
  void Refuse(int fd, const std::string& peer);
  // Closes the sending side and reads what still comes for a moment, so that the
  // reply already sent is not destroyed by a reset.
  void Drain(int fd);
  void Release(const std::string& peer);
  void Finished(int fd, const std::string& peer, SServed served, size_t requests_left);

  // On the watching thread.
  void TakePosted();
  void OnReadable(int fd);
  // Hands the connection on once its request has arrived, or drops it.
  void Examine(int fd, SWaiting& waiting);
  // The request's head is whole: how its body is awaited; false when it was dropped.
  bool BodyFollows(int fd, SWaiting& waiting);
  // Whether the whole body has arrived, or cannot be awaited here.
  bool BodyArrived(SWaiting& waiting);
  // Counts what arrived in the bytes held; false past their bound.
  bool Count(SWaiting& waiting);
  // Takes the connection's bytes out of those held.
  SWaiting Take(int fd);
  void HandOff(int fd);
  void Drop(int fd, bool gently);
  void Expire();

  const SConnectionCaps caps_;
  const SConnectionLimits limits_;
  const Serve serve_;
  size_t most_open_;
  CPeerIdentity peers_;  // on the accepting thread
  int epoll_fd_ = -1;
  int wake_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::unordered_map<int, SWaiting> waiting_;  // the watching thread's own
  size_t buffered_ = 0;                        // the watching thread's own

  std::mutex mutex_;
  std::vector<std::pair<int, SWaiting>> posted_;
  bool watching_ = true;
  size_t open_ = 0;
  size_t draining_ = 0;
  std::map<std::string, size_t> per_peer_;
  Clock::time_point last_refusal_log_;
  size_t refusals_unlogged_ = 0;

  std::unique_ptr<CConnectionPool> pool_;
  std::thread watcher_;
};
