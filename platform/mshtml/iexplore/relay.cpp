#include "platform/mshtml/iexplore/relay.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <json/writer.h>

#include "platform/base/json_text.h"
#include "platform/mshtml/common/press_gate_wire.h"
#include "platform/mshtml/iexplore/launcher_log.h"
#include "platform/user/common/wire.h"

struct CRelay::Client {
  int fd;
  vl_mshtml::MessageBuffer buffer;
  // What is yet to be written to the client, never waited for: one client that does not
  // read must not hold the launcher, and with it every other client.
  std::string out;
  size_t outStart = 0;
  std::chrono::steady_clock::time_point lastWritten;
  bool dropping = false;
};

namespace {

// A client whose unread messages pass this, or that takes none of them for this long, is
// dropped.
constexpr size_t kMaxQueuedBytes = 2 * vl_mshtml::kMaxMessageBytes;
constexpr auto kMaxStall = std::chrono::seconds(5);
std::string WriteJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

}  // namespace

CRelay::CRelay(int toChrome, EventSink sink) : toChrome_(toChrome), sink_(std::move(sink)) {}

CRelay::~CRelay() {
  for (auto& entry : clients_) ::close(entry.first);
  if (listen_ >= 0) {
    ::close(listen_);
    ::unlink(socketPath_.c_str());
  }
}

bool CRelay::Listen(const std::string& socketPath, std::string* reason) {
  sockaddr_un address;
  if (!vl_wire::MakeAddress(socketPath, &address)) {
    *reason = "socket path too long: " + socketPath;
    return false;
  }
  listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ::unlink(socketPath.c_str());
  mode_t old = ::umask(0177);
  bool bound = listen_ >= 0 && ::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::umask(old);
  if (!bound || ::listen(listen_, 16) != 0) {
    *reason = std::string("relay socket: ") + std::strerror(errno);
    return false;
  }
  socketPath_ = socketPath;
  return true;
}

void CRelay::Call(const std::string& method, const Json::Value& params, const std::string& sessionId, Answer done) {
  long id = nextId_++;
  pending_[id] = Pending{-1, Json::Value(), method, std::move(done)};
  Json::Value message;
  message["id"] = Json::Int64(id);
  message["method"] = method;
  if (!params.isNull()) message["params"] = params;
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  Send(message);
}

void CRelay::SetLauncherCommands(CommandSink commands, ClientGone gone) {
  commands_ = std::move(commands);
  gone_ = std::move(gone);
}

void CRelay::Reply(int client, const Json::Value& id, const Json::Value& result) {
  if (!clients_.count(client)) return;
  Json::Value message;
  message["id"] = id;
  message["result"] = result;
  ToClient(client, message);
}

void CRelay::ReplyError(int client, const Json::Value& id, const std::string& text) {
  if (!clients_.count(client)) return;
  Json::Value message;
  message["id"] = id;
  message["error"]["code"] = -32601;
  message["error"]["message"] = text;
  ToClient(client, message);
}

void CRelay::Send(const Json::Value& message) {
  if (!vl_mshtml::SendMessageText(toChrome_, WriteJson(message))) LAUNCHER_LOG("the pipe to Chromium is closed");
}

void CRelay::CollectPollFds(std::vector<pollfd>* fds) const {
  if (listen_ >= 0) fds->push_back(pollfd{listen_, POLLIN, 0});
  for (const auto& entry : clients_) {
    const bool waiting = entry.second->outStart < entry.second->out.size();
    fds->push_back(pollfd{entry.first, short(POLLIN | (waiting ? POLLOUT : 0)), 0});
  }
}

void CRelay::Serve(const std::vector<pollfd>& fds) {
  for (const pollfd& p : fds) {
    if (!p.revents) continue;
    if (p.fd == listen_) {
      Accept();
      continue;
    }
    auto it = clients_.find(p.fd);
    if (it == clients_.end()) continue;
    Client* client = it->second.get();
    if (p.revents & POLLOUT) Flush(client);
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !client->dropping && !ReadClient(client)) client->dropping = true;
  }
  const auto now = std::chrono::steady_clock::now();
  for (auto& entry : clients_) {
    Client* client = entry.second.get();
    if (!client->dropping && client->outStart < client->out.size() && now - client->lastWritten > kMaxStall) {
      LAUNCHER_LOG("a relay client reads nothing: dropped");
      client->dropping = true;
    }
  }
  DropLeaving();
}

void CRelay::DropLeaving() {
  std::vector<int> leaving;
  for (const auto& entry : clients_)
    if (entry.second->dropping) leaving.push_back(entry.first);
  for (int fd : leaving) DropClient(fd);
}

void CRelay::Flush(Client* client) {
  while (client->outStart < client->out.size()) {
    ssize_t n = ::send(client->fd, client->out.data() + client->outStart, client->out.size() - client->outStart,
                       MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) {
      client->dropping = true;  // gone
      return;
    }
    client->outStart += size_t(n);
    client->lastWritten = std::chrono::steady_clock::now();
  }
  client->out.clear();
  client->outStart = 0;
}

void CRelay::Accept() {
  for (;;) {
    int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    long uid = vl_wire::PeerUid(fd);
    if (uid != long(::getuid())) {
      LAUNCHER_LOG("refused a relay client of uid " + std::to_string(uid));
      ::close(fd);
      continue;
    }
    auto client = std::make_unique<Client>();
    client->fd = fd;
    clients_[fd] = std::move(client);
  }
}

bool CRelay::ReadClient(Client* client) {
  if (!client->buffer.ReadFrom(client->fd)) return false;
  std::string text;
  for (;;) {
    vl_mshtml::MessageBuffer::Next next = client->buffer.Take(&text);
    if (next == vl_mshtml::MessageBuffer::kNone) return true;
    if (next == vl_mshtml::MessageBuffer::kTooLarge) {
      LAUNCHER_LOG("a relay client sent a message over the limit");
      return false;
    }
    FromClient(client, text);
  }
}

void CRelay::DropClient(int fd) {
  ::close(fd);
  clients_.erase(fd);
  if (gone_) gone_(fd);
  for (auto it = pending_.begin(); it != pending_.end();) {
    it = it->second.client == fd ? pending_.erase(it) : std::next(it);
  }
  // Sessions the client left attached are detached, so Chromium stops sending for them.
  for (auto it = sessionOwners_.begin(); it != sessionOwners_.end();) {
    if (it->second != fd) {
      ++it;
      continue;
    }
    Json::Value params;
    params["sessionId"] = it->first;
    Call("Target.detachFromTarget", params, "", nullptr);
    it = sessionOwners_.erase(it);
  }
}

void CRelay::FromClient(Client* client, const std::string& text) {
  Json::Value message;
  if (!ParseJsonObject(text, &message) || !message["method"].isString() || !message["id"].isIntegral()) {
    LAUNCHER_LOG("a relay client sent a message that is no command");
    return;
  }
  const std::string method = message["method"].asString();
  if (method.rfind(vl_mshtml::kLauncherCommandPrefix, 0) == 0) {
    if (commands_)
      commands_(client->fd, message["id"], method, message["params"]);
    else
      ReplyError(client->fd, message["id"], "no launcher commands");
    return;
  }
  long id = nextId_++;
  pending_[id] = Pending{client->fd, message["id"], method, nullptr};
  message["id"] = Json::Int64(id);
  // Sessions travel on this one connection: each is routed by its id.
  if (method == "Target.attachToTarget" || method == "Target.setAutoAttach") message["params"]["flatten"] = true;
  Send(message);
}

void CRelay::ToClient(int fd, const Json::Value& message) {
  auto it = clients_.find(fd);
  if (it == clients_.end() || it->second->dropping) return;
  Client* client = it->second.get();
  if (client->outStart == client->out.size()) client->lastWritten = std::chrono::steady_clock::now();
  client->out += WriteJson(message);
  client->out.push_back('\0');
  if (client->out.size() - client->outStart > kMaxQueuedBytes) {
    LAUNCHER_LOG("a relay client leaves too much unread: dropped");
    client->dropping = true;  // dropped once the caller is done with the client list
    return;
  }
  Flush(client);
}

bool CRelay::ReadChrome(int fromChrome) {
  if (!chrome_.ReadFrom(fromChrome)) return false;
  std::string text;
  for (;;) {
    vl_mshtml::MessageBuffer::Next next = chrome_.Take(&text);
    if (next == vl_mshtml::MessageBuffer::kNone) {
      DropLeaving();
      return true;
    }
    if (next == vl_mshtml::MessageBuffer::kTooLarge) {
      LAUNCHER_LOG("Chromium sent a message over the limit");
      return false;
    }
    FromChrome(text);
  }
}

void CRelay::FromChrome(const std::string& text) {
  Json::Value message;
  if (!ParseJsonObject(text, &message)) return;
  if (message.isMember("id")) {
    auto it = pending_.find(long(message["id"].asInt64()));
    if (it == pending_.end()) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    const Json::Value& answer = message;
    const Json::Value* session = answer["result"].find("sessionId", "sessionId" + 9);
    if (pending.method == "Target.attachToTarget" && session && session->isString()) {
      sessionOwners_[session->asString()] = pending.client;
    }
    if (pending.client < 0) {
      if (pending.done) pending.done(message);
      return;
    }
    message["id"] = pending.originalId;
    ToClient(pending.client, message);
    return;
  }
  const Json::Value& event = message;
  const std::string method = event["method"].asString();
  const Json::Value& params = event["params"];
  int owner = -1;
  bool hasSession = message.isMember("sessionId");
  if (hasSession) {
    auto it = sessionOwners_.find(message["sessionId"].asString());
    if (it == sessionOwners_.end()) return;
    owner = it->second;
  }
  // Frames a session auto-attached belong to whoever owns that session.
  if (method == "Target.attachedToTarget" && params["sessionId"].isString()) {
    sessionOwners_[params["sessionId"].asString()] = owner;
  } else if (method == "Target.detachedFromTarget" && params["sessionId"].isString()) {
    sessionOwners_.erase(params["sessionId"].asString());
  }
  if (!hasSession) {
    sink_(message);
    for (auto& entry : clients_) ToClient(entry.first, message);
  } else if (owner < 0) {
    sink_(message);
  } else if (clients_.count(owner)) {
    ToClient(owner, message);
  }
}
