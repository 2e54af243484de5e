#pragma once
// The service's HTTP side (cpp-httplib): the interface address for enveloped
// requests, file upload and download, the report calls and pages, the signed account
// requests, usage events, and the demo web site. See endpoints.h for the paths.
#include <memory>
#include <string>

class CDatabase;
struct CServiceSettings;

struct SServerConfig {
  std::string bind_address = "127.0.0.1";
  int port = 18765;  // 0: any free port
  int threads = 32;  // request threads kept ready; more start while all are busy
  // Connections open at once, in all and from one peer (a local user, or an address);
  // one past either is answered 503 at once. Waiting connections hold no thread.
  size_t max_connections = 4096;
  size_t max_connections_per_peer = 1024;
  // How long the head of a request and its body may take to arrive.
  int head_seconds = 10;
  int body_seconds = 60;
  std::string demo_dir;  // empty: no demo site
};

// Keeps the memory of large replies (a step list is some hundred kilobytes) in the
// heap between requests instead of mapping and faulting it in anew for each one.
// Process-wide; the program calls it once at start.
void TuneAllocatorForLargeReplies();

class CServiceServer {
 public:
  CServiceServer(CDatabase& db, CServiceSettings& settings, const std::string& client_key, SServerConfig config);
  ~CServiceServer();

  // Binds the listening socket; returns the port, or -1 when it cannot bind. When
  // the settings have no base address yet, it becomes http://ADDRESS:PORT.
  int Bind();
  // Serves until Stop() is called; false when it could not serve.
  bool Serve();
  bool IsRunning() const;
  // Ends Serve(); only once it runs (see IsRunning).
  void Stop();

 private:
  struct SImpl;
  std::unique_ptr<SImpl> impl_;
};
