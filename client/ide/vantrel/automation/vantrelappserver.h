#pragma once
// CVantrelAppServer: serves the IDE's automation object to other processes of the same user
// on "<runtime folder>/vantrel-app.sock" (mode 0600; a stale socket is replaced). Each request
// is one JSON line {"method": "Ping", "args": []}, answered by one line {"hr": 0, "out": [50, 100]}.
//
// Concurrency: connections are served one at a time on the server's own thread; each call is
// run on the GUI thread through the poster given at construction, and the server thread waits
// for its answer. A peer of another user is closed unanswered; a line over 64 KiB ends its
// connection; a peer silent for the idle limit (5 s) is closed.
#include <json/value.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/com/dispimpl.h"
#include "platform/com/smartptr.h"

// The socket path in the runtime folder; empty (and a reason) when the folder is unusable.
std::string VantrelAppSocketPath(std::string* reason);

class CVantrelAppServer {
 public:
  // Runs a task on the GUI thread (wxTheApp->CallAfter in the IDE). Must not block.
  typedef std::function<void(std::function<void()>)> GuiPoster;

  CVantrelAppServer(IDispatch* object, const vl::DispInterfaceInfo& info, GuiPoster poster);
  ~CVantrelAppServer();
  CVantrelAppServer(const CVantrelAppServer&) = delete;
  CVantrelAppServer& operator=(const CVantrelAppServer&) = delete;

  BOOL Start(const std::string& socketPath, std::string* reason);
  // Stops serving and removes the socket; waits for the call in progress.
  void Stop();

  void SetIdleLimitMs(int ms) { m_idleLimitMs = ms; }

  static constexpr size_t kMaxLine = 64 * 1024;

 private:
  void Serve();
  void Session(int fd);
  Json::Value Answer(const std::string& line);

  CComPtr<IDispatch> m_object;
  const vl::DispInterfaceInfo& m_info;
  GuiPoster m_poster;
  std::string m_path;
  int m_listen = -1;
  int m_wake[2] = {-1, -1};
  int m_idleLimitMs = 5000;
  std::atomic<bool> m_stopping{false};
  std::thread m_thread;
};
