#include "client/ide/vantrel/automation/vantrelappserver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <json/value.h>
#include <json/writer.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>

#include "client/common/log/log.h"
#include "client/ide/vantrel/automation/automationcall.h"
#include "platform/base/json_text.h"
#include "platform/user/common/wire.h"
#include "platform/user/vl_winsys.h"

namespace {

// How long a call may wait for the GUI thread.
constexpr auto kGuiWait = std::chrono::seconds(30);

Json::Value Reply(HRESULT hr, const Json::Value& out = Json::Value(Json::arrayValue)) {
  Json::Value reply(Json::objectValue);
  reply["hr"] = static_cast<Json::Int>(hr);
  reply["out"] = out;
  return reply;
}

std::string Line(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value) + "\n";
}

}  // namespace

std::string VantrelAppSocketPath(std::string* reason) {
  std::string dir;
  if (!VlGetRuntimeDir(&dir, reason)) return std::string();
  return dir + "/vantrel-app.sock";
}

CVantrelAppServer::CVantrelAppServer(IDispatch* object, const vl::DispInterfaceInfo& info, GuiPoster poster)
    : m_object(object), m_info(info), m_poster(std::move(poster)) {}

CVantrelAppServer::~CVantrelAppServer() { Stop(); }

BOOL CVantrelAppServer::Start(const std::string& socketPath, std::string* reason) {
  sockaddr_un addr{};
  if (!vl_wire::MakeAddress(socketPath, &addr)) {
    *reason = "the socket path is too long: " + socketPath;
    return FALSE;
  }
  m_listen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
    *reason = std::string("no socket: ") + std::strerror(errno);
    Stop();
    return FALSE;
  }
  // A socket left by an IDE that ended without removing it is replaced; the single-instance
  // lock keeps a live one from being taken over.
  unlink(socketPath.c_str());
  const mode_t old = umask(0177);
  const int bound = bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  umask(old);
  if (bound != 0 || chmod(socketPath.c_str(), 0600) != 0 || listen(m_listen, 8) != 0) {
    *reason = "cannot listen on " + socketPath + ": " + std::strerror(errno);
    Stop();
    return FALSE;
  }
  m_path = socketPath;
  m_stopping.store(false);
  m_thread = std::thread(&CVantrelAppServer::Serve, this);
  return TRUE;
}

void CVantrelAppServer::Stop() {
  m_stopping.store(true);
  if (m_wake[1] >= 0) {
    (void)!write(m_wake[1], "x", 1);
  }
  if (m_thread.joinable()) m_thread.join();
  for (int* fd : {&m_listen, &m_wake[0], &m_wake[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (!m_path.empty()) unlink(m_path.c_str());
  m_path.clear();
}

void CVantrelAppServer::Serve() {
  for (;;) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      VL_LOG_ERROR(std::string("the automation socket cannot be watched: ") + std::strerror(errno));
      return;
    }
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const long uid = vl_wire::PeerUid(fd);
    if (uid != static_cast<long>(getuid())) {
      VL_LOG_WARN("an automation client of uid " + std::to_string(uid) + " was refused");
    } else {
      Session(fd);
    }
    close(fd);
  }
}

void CVantrelAppServer::Session(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (line.size() > kMaxLine) {
        vl_wire::SendAll(fd, Line(Reply(E_INVALIDARG)));
        return;
      }
      if (!vl_wire::SendAll(fd, Line(Answer(line)))) return;
    }
    if (pending.size() > kMaxLine) {
      vl_wire::SendAll(fd, Line(Reply(E_INVALIDARG)));
      return;
    }
    pollfd fds[2] = {{fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    const int ready = poll(fds, 2, m_idleLimitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || fds[1].revents) return;  // silent for too long, or stopping
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    pending.append(buffer, static_cast<size_t>(n));
  }
}

Json::Value CVantrelAppServer::Answer(const std::string& line) {
  Json::Value request;
  if (!ParseJsonObject(line, &request) || !request["method"].isString()) {
    return Reply(E_INVALIDARG);
  }
  const Json::Value args = request.isMember("args") ? request["args"] : Json::Value(Json::arrayValue);
  struct Call {
    std::promise<Json::Value> done;
  };
  auto call = std::make_shared<Call>();
  std::future<Json::Value> answer = call->done.get_future();
  CComPtr<IDispatch> object = m_object;
  const vl::DispInterfaceInfo* info = &m_info;
  const std::string method = request["method"].asString();
  m_poster([call, object, info, method, args]() {
    Json::Value out;
    const HRESULT hr = InvokeByName(object, *info, method, args, &out);
    call->done.set_value(Reply(hr, out));
  });
  // Stop runs on the GUI thread: a call it can no longer run is given up at once.
  const auto deadline = std::chrono::steady_clock::now() + kGuiWait;
  while (answer.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (m_stopping.load() || std::chrono::steady_clock::now() > deadline) return Reply(E_FAIL);
  }
  return answer.get();
}
