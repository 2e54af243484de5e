#pragma once
// What the bridge's browser tests and benchmark share: the lock on the fixed bridge
// port, a loopback HTTP server for fixture pages, and a headless Chromium with the
// extension, each stopped again by its destructor.
#include <netinet/in.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace calvor_testkit {

// Exclusive flock on /tmp/vl-port-30755.lock for as long as the object lives.
class BridgePortLock {
 public:
  BridgePortLock();
  ~BridgePortLock();

 private:
  int m_fd = -1;
};

// A port that was free on 127.0.0.1 a moment ago.
uint16_t FreeLoopbackPort();
// 127.0.0.1 at `port`.
sockaddr_in LoopbackAddress(uint16_t port);
// The contents of every file in `folder`, one after the other.
std::string ReadFolderFiles(const std::string& folder);

// Polls `done` every few milliseconds until it answers true or `limit` has passed.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Serves files of a folder, and pages added in memory, on a free loopback port.
class FixtureHttpServer {
 public:
  explicit FixtureHttpServer(std::string folder);
  ~FixtureHttpServer();
  void AddPage(const std::string& path, const std::string& html);
  uint16_t port() const { return m_port; }
  std::string Url(const std::string& path) const;

 private:
  void Serve();
  void Answer(int client);

  std::string m_folder;
  uint16_t m_port = 0;
  int m_listener = -1;
  std::atomic<bool> m_stopping{false};
  std::mutex m_pagesLock;
  std::map<std::string, std::string> m_pages;
  std::thread m_thread;
};

// While it lives, this module's log lines of every level go to a private folder.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string Text() const;  // everything written so far

 private:
  std::string m_folder;
  std::string m_oldLevel;
  bool m_hadLevel = false;
};

// Chromium (headless unless told) with the extension from `extension_parent`, in a fresh profile.
class Chromium {
 public:
  Chromium(const std::string& extension_parent, const std::string& url, std::vector<std::string> extra_switches = {},
           bool headless = true);
  ~Chromium();
  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  const std::string& profile() const { return m_profile; }
  // The DevTools port when started with --remote-debugging-port=0; 0 until known.
  uint16_t DevToolsPort(std::chrono::milliseconds wait) const;

 private:
  std::string m_profile;
  pid_t m_pid = -1;
};

}  // namespace calvor_testkit
