#include "service/http/guarded_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

thread_local CConnectionStream* current_connection = nullptr;

// A connection closed while the client still sends would be reset, and the reset
// can destroy the reply before the client reads it: stop writing, then take what
// still comes for a moment.
void CloseGently(int fd) {
  shutdown(fd, SHUT_WR);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  char sink[16384];
  size_t taken = 0;
  while (taken < (64u << 20) && std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) < 0) break;
    if (p.revents == 0) continue;
    ssize_t n = recv(fd, sink, sizeof sink, 0);
    if (n <= 0) break;
    taken += static_cast<size_t>(n);
  }
  close(fd);
}

}  // namespace

CConnectionStream* CurrentConnection() { return current_connection; }

void CGuardedServer::Stop() {
  stopping_ = true;
  stop();
}

bool CGuardedServer::process_and_close_socket(socket_t sock) {
  CConnectionStream stream(sock, limits_, stopping_);
  current_connection = &stream;
  bool served = false;
  const std::chrono::milliseconds idle = std::chrono::seconds(keep_alive_timeout_sec_);
  for (size_t count = keep_alive_max_count_; count > 0 && svr_sock_ != INVALID_SOCKET; --count) {
    if (!stream.AwaitRequest(idle)) break;
    stream.BeginRequest();
    bool closed = false;
    served = process_request(stream, count == 1, closed, nullptr);
    if (!served || closed || stream.Broken()) break;
  }
  current_connection = nullptr;
  if (stream.Broken()) {
    CloseGently(sock);
  } else {
    shutdown(sock, SHUT_RDWR);
    close(sock);
  }
  return served;
}
