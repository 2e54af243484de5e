#pragma once
// The HTTP library's server with its connections held by a CConnectionHub (no thread
// waits for a slow client) and each request read through a CConnectionStream, so
// that every request keeps the head and body limits whatever its transfer encoding,
// and a request that did not arrive whole ends its connection.
//
// Handlers run on a pool thread and reach the request's stream through
// CurrentConnection(): the service's pre-routing handler calls BeginBody(), a reader
// that stops short calls Abandon().
#include <httplib.h>

#include <atomic>
#include <string>

#include "service/http/connection_hub.h"
#include "service/http/connection_stream.h"

class CGuardedServer : public httplib::Server {
 public:
  CGuardedServer(const SConnectionLimits& limits, const SConnectionCaps& caps);
  void Stop();

 private:
  bool process_and_close_socket(socket_t sock) override;
  CConnectionHub::SServed ServeArrived(int fd, std::string arrived, bool last);

  SConnectionLimits limits_;
  SConnectionCaps caps_;
  std::atomic<bool> stopping_{false};
  std::atomic<CConnectionHub*> hub_{nullptr};  // while the server serves
};

// The stream of the request this thread serves; null outside the server's threads.
CConnectionStream* CurrentConnection();
