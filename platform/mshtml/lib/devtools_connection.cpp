#include "platform/mshtml/lib/devtools_connection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "platform/base/json_text.h"
#include "platform/mshtml/common/relay_wire.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/user/common/wire.h"

namespace vl_mshtml {

namespace {

std::mutex g_connectionsMutex;
std::map<pid_t, std::weak_ptr<CDevToolsConnection>>& Connections() {
  static auto* connections = new std::map<pid_t, std::weak_ptr<CDevToolsConnection>>();
  return *connections;
}

}  // namespace

std::shared_ptr<CDevToolsConnection> CDevToolsConnection::ForLauncher(pid_t pid, const std::string& socketPath) {
  std::lock_guard<std::mutex> lock(g_connectionsMutex);
  auto& slot = Connections()[pid];
  if (auto existing = slot.lock(); existing && existing->Alive()) return existing;
  sockaddr_un address;
  if (!vl_wire::MakeAddress(socketPath, &address)) return nullptr;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    MSHTML_LOG("cannot reach the launcher's relay socket " + socketPath);
    ::close(fd);
    return nullptr;
  }
  if (vl_wire::PeerUid(fd) != long(::getuid()) || vl_wire::PeerPid(fd) != long(pid)) {
    MSHTML_LOG("refused the relay socket " + socketPath + ": not the launcher of this user");
    ::close(fd);
    return nullptr;
  }
  std::shared_ptr<CDevToolsConnection> connection(new CDevToolsConnection(pid, fd));
  slot = connection;
  return connection;
}

CDevToolsConnection::CDevToolsConnection(pid_t pid, int fd) : pid_(pid), fd_(fd) {
  reader_ = std::thread([this] { ReadLoop(); });
}

CDevToolsConnection::~CDevToolsConnection() {
  ::shutdown(fd_, SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
  ::close(fd_);
}

bool CDevToolsConnection::Alive() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return alive_;
}

long CDevToolsConnection::NextId() {
  std::lock_guard<std::mutex> lock(mutex_);
  return nextId_++;
}

void CDevToolsConnection::ReadLoop() {
  MessageBuffer buffer;
  std::string text;
  bool open = true;
  while (open) {
    open = buffer.ReadFrom(fd_);
    for (;;) {
      MessageBuffer::Next next = buffer.Take(&text);
      if (next == MessageBuffer::kTooLarge) open = false;
      if (next != MessageBuffer::kMessage) break;
      Json::Value message;
      if (!ParseJsonObject(text, &message)) continue;
      if (message.isMember("id")) {
        std::lock_guard<std::mutex> lock(mutex_);
        long id = long(message["id"].asInt64());
        if (waiting_.count(id)) {
          answers_[id] = std::move(message);
          answered_.notify_all();
        }
        continue;
      }
      std::vector<EventHandler> handlers;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string session = message["sessionId"].asString();
        for (auto& entry : handlers_) {
          if (entry.second.sessionId == session) handlers.push_back(entry.second.handler);
        }
      }
      for (auto& handler : handlers) handler(message["method"].asString(), message["params"]);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  alive_ = false;
  answered_.notify_all();
}

HRESULT CDevToolsConnection::Wait(long id, Json::Value* answer, DWORD timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  bool done =
      answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return answers_.count(id) || !alive_; });
  waiting_.erase(id);
  auto it = answers_.find(id);
  if (it != answers_.end()) {
    *answer = std::move(it->second);
    answers_.erase(it);
    return S_OK;
  }
  return done ? kServerUnavailable : RPC_E_TIMEOUT;
}

HRESULT CDevToolsConnection::CallRaw(long id, const std::string& text, Json::Value* answer, DWORD timeoutMs) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!alive_) return kServerUnavailable;
    waiting_[id] = true;
  }
  bool sent;
  {
    std::lock_guard<std::mutex> lock(sendMutex_);
    sent = SendMessageText(fd_, text);
  }
  if (!sent) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.erase(id);
    return kServerUnavailable;
  }
  return Wait(id, answer, timeoutMs);
}

HRESULT CDevToolsConnection::Call(const std::string& method, const Json::Value& params, const std::string& sessionId,
                                  Json::Value* result, std::string* error, DWORD timeoutMs) {
  long id = NextId();
  Json::Value message;
  message["id"] = Json::Int64(id);
  message["method"] = method;
  if (!params.isNull()) message["params"] = params;
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  Json::Value answer;
  HRESULT hr = CallRaw(id, Json::writeString(builder, message), &answer, timeoutMs);
  if (FAILED(hr)) {
    MSHTML_LOG(method + (hr == RPC_E_TIMEOUT ? " got no answer in time" : ": the launcher is gone"));
    return hr;
  }
  if (answer.isMember("error")) {
    if (error) *error = answer["error"]["message"].asString();
    return E_FAIL;
  }
  if (result) *result = std::move(answer["result"]);
  return S_OK;
}

int CDevToolsConnection::AddEventHandler(const std::string& sessionId, EventHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  int cookie = nextCookie_++;
  handlers_[cookie] = Handler{sessionId, std::move(handler)};
  return cookie;
}

void CDevToolsConnection::RemoveEventHandler(int cookie) {
  std::lock_guard<std::mutex> lock(mutex_);
  handlers_.erase(cookie);
}

}  // namespace vl_mshtml
