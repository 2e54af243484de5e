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
  m_fd = ::open("/tmp/vl-port-30755.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
}

BridgePortLock::~BridgePortLock() {
  if (m_fd >= 0) {
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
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

FixtureHttpServer::FixtureHttpServer(std::string folder) : m_folder(std::move(folder)) {
  m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = LoopbackAddress(0);
  socklen_t length = sizeof(address);
  if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::listen(m_listener, 64) == 0 && ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    m_port = ntohs(address.sin_port);
  m_thread = std::thread([this] { Serve(); });
}

FixtureHttpServer::~FixtureHttpServer() {
  m_stopping = true;
  ::shutdown(m_listener, SHUT_RDWR);
  ::close(m_listener);
  if (m_thread.joinable()) m_thread.join();
}

void FixtureHttpServer::AddPage(const std::string& path, const std::string& html) {
  std::lock_guard<std::mutex> hold(m_pagesLock);
  m_pages[path] = html;
}

std::string FixtureHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void FixtureHttpServer::Serve() {
  while (!m_stopping) {
    int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (m_stopping) return;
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
    std::lock_guard<std::mutex> hold(m_pagesLock);
    auto page = m_pages.find(path);
    if (page != m_pages.end()) {
      body = page->second;
      found = true;
    }
  }
  if (!found && path.find("..") == std::string::npos) {
    std::ifstream file(m_folder + path, std::ios::binary);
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
  if (::mkdtemp(folder)) m_folder = folder;
  std::string variable = CLog::GetLevelVariable();
  if (const char* level = std::getenv(variable.c_str())) {
    m_hadLevel = true;
    m_oldLevel = level;
  }
  ::setenv(variable.c_str(), "TRACE", 1);
  CLog::SetFolder(m_folder);
}

LogCapture::~LogCapture() {
  CLog::SetFolder("");
  std::string variable = CLog::GetLevelVariable();
  if (m_hadLevel)
    ::setenv(variable.c_str(), m_oldLevel.c_str(), 1);
  else
    ::unsetenv(variable.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

std::string LogCapture::Text() const { return ReadFolderFiles(m_folder); }

Chromium::Chromium(const std::string& extension_parent, const std::string& url, std::vector<std::string> extra,
                   bool headless) {
  char folder[] = "/tmp/vl-chromium-XXXXXX";
  if (!::mkdtemp(folder)) return;
  m_profile = folder;
  ChromeStartOptions options;
  options.user_data_dir = m_profile;
  options.headless = headless;
  options.reap = false;
  options.die_with_starter = true;
  options.output_file = m_profile + "/chromium.log";
  options.extra_switches = std::move(extra);
  options.extra_switches.push_back("--window-size=1280,1024");
  pid_t pid = -1;
  if (OpenChrome(L"/usr/bin/chromium", Utf8ToWide(url), Utf8ToWide(extension_parent), options, &pid)) m_pid = pid;
}

Chromium::~Chromium() {
  if (m_pid > 0) {
    ::kill(-m_pid, SIGTERM);
    bool ended = WaitUntil([this] { return ::waitpid(m_pid, nullptr, WNOHANG) == m_pid; }, std::chrono::seconds(5));
    ::kill(-m_pid, SIGKILL);
    if (!ended) ::waitpid(m_pid, nullptr, 0);
  }
  if (!m_profile.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_profile, ignored);
  }
}

uint16_t Chromium::DevToolsPort(std::chrono::milliseconds wait) const {
  uint16_t port = 0;
  WaitUntil(
      [&] {
        std::ifstream file(m_profile + "/DevToolsActivePort");
        int value = 0;
        if (file >> value && value > 0) port = static_cast<uint16_t>(value);
        return port != 0;
      },
      wait);
  return port;
}

}  // namespace calvor_testkit
