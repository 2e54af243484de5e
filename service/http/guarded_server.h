#pragma once
// The HTTP library's server with each connection read through a CConnectionStream,
// so that every request keeps the head and body limits whatever its transfer
// encoding, and a request that did not arrive whole ends its connection.
//
// Handlers run on the connection's thread and reach its stream through
// CurrentConnection(): the service's pre-routing handler calls BeginBody(), a reader
// that stops short calls Abandon().
#include <httplib.h>

#include <atomic>

#include "service/http/connection_stream.h"

class CGuardedServer : public httplib::Server {
 public:
  explicit CGuardedServer(const SConnectionLimits& limits) : limits_(limits) {}
  void Stop();

 private:
  bool process_and_close_socket(socket_t sock) override;

  SConnectionLimits limits_;
  std::atomic<bool> stopping_{false};
};

// The stream of the request this thread serves; null outside the server's threads.
CConnectionStream* CurrentConnection();
