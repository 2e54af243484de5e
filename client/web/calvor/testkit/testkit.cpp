#include "client/web/calvor/testkit/testkit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/common/log/log.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "platform/base/wide.h"

namespace calvor_testkit {

sockaddr_in LoopbackAddress(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

std::string ReadFolderFiles(const std::string& folder) {
  std::string text;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    text += content.str();
  }
  return text;
}

namespace {

std::string ContentType(const std::string& path) {
  auto ends = [&](const char* suffix) {
    std::string s(suffix);
    return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
  };
  if (ends(".html") || ends(".htm")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".png")) return "image/png";
  return "application/octet-stream";
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

BridgePortLock::BridgePortLock() {
  fd_ = ::open("/tmp/vl-port-30755.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

BridgePortLock::~BridgePortLock() {
  if (fd_ >= 0) {
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
  }
}

uint16_t FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(0);
  socklen_t length = sizeof(address);
  uint16_t port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

FixtureHttpServer::FixtureHttpServer(std::string folder) : folder_(std::move(folder)) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(0);
  socklen_t length = sizeof(address);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(listener_, 64) == 0 &&
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

FixtureHttpServer::~FixtureHttpServer() {
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  if (thread_.joinable()) thread_.join();
}

void FixtureHttpServer::AddPage(const std::string& path, const std::string& html) {
  std::lock_guard<std::mutex> hold(pages_lock_);
  pages_[path] = html;
}

std::string FixtureHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FixtureHttpServer::Serve() {
  while (!stopping_) {
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (stopping_) return;
      continue;
    }
    std::thread([this, client] {
      Answer(client);
      ::close(client);
    }).detach();
  }
}

void FixtureHttpServer::Answer(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method, target;
  line >> method >> target;
  std::string path = target.substr(0, target.find('?'));
  std::string body;
  bool found = false;
  {
    std::lock_guard<std::mutex> hold(pages_lock_);
    auto page = pages_.find(path);
    if (page != pages_.end()) {
      body = page->second;
      found = true;
    }
  }
  if (!found && path.find("..") == std::string::npos) {
    std::ifstream file(folder_ + path, std::ios::binary);
    if (file) {
      std::ostringstream content;
      content << file.rdbuf();
      body = content.str();
      found = true;
    }
  }
  std::string head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
  head += "Content-Type: " + (found ? ContentType(path) : std::string("text/plain")) + "\r\n";
  head += "Content-Length: " + std::to_string(body.size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  SendAll(client, head + body);
}

LogCapture::LogCapture() {
  char folder[] = "/tmp/vl-log-XXXXXX";
  if (::mkdtemp(folder)) folder_ = folder;
  std::string variable = CLog::GetLevelVariable();
  if (const char* level = std::getenv(variable.c_str())) {
    had_level_ = true;
    old_level_ = level;
  }
  ::setenv(variable.c_str(), "TRACE", 1);
  CLog::SetFolder(folder_);
}

LogCapture::~LogCapture() {
  CLog::SetFolder("");
  std::string variable = CLog::GetLevelVariable();
  if (had_level_)
    ::setenv(variable.c_str(), old_level_.c_str(), 1);
  else
    ::unsetenv(variable.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string LogCapture::Text() const { return ReadFolderFiles(folder_); }

Chromium::Chromium(const std::string& extension_parent, const std::string& url, std::vector<std::string> extra,
                   bool headless) {
  char folder[] = "/tmp/vl-chromium-XXXXXX";
  if (!::mkdtemp(folder)) return;
  profile_ = folder;
  ChromeStartOptions options;
  options.user_data_dir = profile_;
  options.headless = headless;
  options.reap = false;
  options.die_with_starter = true;
  options.output_file = profile_ + "/chromium.log";
  options.extra_switches = std::move(extra);
  options.extra_switches.push_back("--window-size=1280,1024");
  pid_t pid = -1;
  if (OpenChrome(L"/usr/bin/chromium", Utf8ToWide(url), Utf8ToWide(extension_parent), options, &pid)) pid_ = pid;
}

Chromium::~Chromium() {
  if (pid_ > 0) {
    ::kill(-pid_, SIGTERM);
    bool ended = WaitUntil([this] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; }, std::chrono::seconds(5));
    ::kill(-pid_, SIGKILL);
    if (!ended) ::waitpid(pid_, nullptr, 0);
  }
  if (!profile_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(profile_, ignored);
  }
}

uint16_t Chromium::DevToolsPort(std::chrono::milliseconds wait) const {
  uint16_t port = 0;
  WaitUntil(
      [&] {
        std::ifstream file(profile_ + "/DevToolsActivePort");
        int value = 0;
        if (file >> value && value > 0) port = static_cast<uint16_t>(value);
        return port != 0;
      },
      wait);
  return port;
}

}  // namespace calvor_testkit
