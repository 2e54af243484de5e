#pragma once
// Two fixture web servers on loopback (two origins) and a headless launcher showing a
// page of the first: what the stand-in's tests and benchmark run against. Everything
// started here ends with the object.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

#include "platform/mshtml/lib/launcher_directory.h"
#include "platform/user/testing/private_runtime_dir.h"

extern char** environ;

class CFixtureSite {
 public:
  CFixtureSite() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    // A resource that keeps its page loading for a while.
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::seconds(4));
      response.set_content("", "image/png");
    });
    server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      auto it = pages_.find(request.matches[1]);
      if (it == pages_.end()) {
        response.status = 404;
        return;
      }
      response.set_content(it->second.first, it->second.second);
    });
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~CFixtureSite() {
    server_.stop();
    thread_.join();
  }
  // Pages are set before the browser asks for them.
  void Page(const std::string& path, const std::string& body, const std::string& type = "text/html; charset=utf-8") {
    pages_[path] = {body, type};
  }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return Origin() + "/" + path; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::map<std::string, std::pair<std::string, std::string>> pages_;  // path -> body, content type
};

// The tabs the launcher `pid` has now.
inline size_t TabsOfLauncher(pid_t pid) {
  size_t count = 0;
  for (const auto& tab : vl_mshtml::ListLauncherTabs()) count += tab.pid == pid;
  return count;
}

// A launcher started with `args`, headless, in the caller's runtime folder.
class CLauncherProcess {
 public:
  explicit CLauncherProcess(const std::vector<std::string>& args, bool headless = true) {
    // It ends with the test program even when the program dies first.
    std::vector<std::string> argv = {"/usr/bin/setpriv", "--pdeathsig", "TERM", "--",
                                     std::string(VL_STAGE_DIR) + "/iexplore"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    if (headless) {
      setenv("VL_IE_HEADLESS", "1", 1);
    } else {
      unsetenv("VL_IE_HEADLESS");
    }
    posix_spawn(&pid_, raw[0], nullptr, nullptr, raw.data(), environ);
  }
  ~CLauncherProcess() { Stop(); }
  pid_t Pid() const { return pid_; }
  // The launcher's tabs once `count` of them are published (empty after the time-out).
  std::vector<vl_mshtml::LauncherTab> WaitForTabs(size_t count, int seconds = 60) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
         std::chrono::steady_clock::now() < end;) {
      std::vector<vl_mshtml::LauncherTab> mine;
      for (const auto& tab : vl_mshtml::ListLauncherTabs()) {
        if (tab.pid == pid_) mine.push_back(tab);
      }
      if (mine.size() >= count) return mine;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }
  // The exit status once it ended within `seconds` (-1 otherwise).
  int WaitForExit(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
      int status = 0;
      if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (WaitForExit(20) < 0 && pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};
