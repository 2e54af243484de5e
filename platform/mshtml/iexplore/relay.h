#pragma once
// The launcher's end of Chromium's debugging pipe, shared between the launcher's own
// calls and the clients on its relay socket. Each client keeps its own message ids (they
// are renumbered on the pipe and given back in the answers) and receives the events of
// the sessions it attached, and every browser-wide event. Clients are checked by uid.
// Nothing waits for a client: what it has not read yet is queued, and a client that reads
// nothing for seconds, or leaves more than a bound unread, is dropped.
#include <poll.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/value.h>

#include "platform/mshtml/common/relay_wire.h"

class CRelay {
 public:
  using Answer = std::function<void(const Json::Value& message)>;
  using EventSink = std::function<void(const Json::Value& event)>;
  // A client's "Launcher." command, served by the launcher itself; a client that went.
  using CommandSink =
      std::function<void(int client, const Json::Value& id, const std::string& method, const Json::Value& params)>;
  using ClientGone = std::function<void(int client)>;

  CRelay(int toChrome, EventSink sink);
  ~CRelay();
  CRelay(const CRelay&) = delete;
  CRelay& operator=(const CRelay&) = delete;

  // Opens the relay socket (mode 0600 inside the 0700 runtime folder).
  bool Listen(const std::string& socketPath, std::string* reason);
  // One of the launcher's own commands; `done` receives the whole answer.
  void Call(const std::string& method, const Json::Value& params, const std::string& sessionId, Answer done);

  void SetLauncherCommands(CommandSink commands, ClientGone gone);
  // The answer to a client's launcher command (`id` as the client sent it).
  void Reply(int client, const Json::Value& id, const Json::Value& result);
  void ReplyError(int client, const Json::Value& id, const std::string& text);

  // The descriptors to watch besides the pipe, and serving them once they polled.
  void CollectPollFds(std::vector<pollfd>* fds) const;
  void Serve(const std::vector<pollfd>& fds);
  // Reads Chromium's side; false when the pipe ended.
  bool ReadChrome(int fromChrome);

 private:
  struct Client;
  struct Pending {
    int client = -1;  // -1: the launcher's own
    Json::Value originalId;
    std::string method;
    Answer done;
  };
  void Accept();
  bool ReadClient(Client* client);
  void DropClient(int fd);
  void DropLeaving();  // the clients marked to be dropped
  void Flush(Client* client);
  void FromClient(Client* client, const std::string& text);
  void FromChrome(const std::string& text);
  void Send(const Json::Value& message);
  void ToClient(int fd, const Json::Value& message);

  int toChrome_;
  EventSink sink_;
  CommandSink commands_;
  ClientGone gone_;
  int listen_ = -1;
  std::string socketPath_;
  long nextId_ = 1;
  std::map<int, std::unique_ptr<Client>> clients_;
  std::map<long, Pending> pending_;
  std::map<std::string, int> sessionOwners_;  // -1: the launcher
  vl_mshtml::MessageBuffer chrome_;
};
