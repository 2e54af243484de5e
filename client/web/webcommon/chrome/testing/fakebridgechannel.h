#pragma once
// A bridge channel for tests: it records every request it is given and answers each
// command as the test scripted it, including what the real bridge cannot be made to do on
// demand (no reply at all, a refusal, a reply that is not JSON).
//
//   CFakeBridgeChannel channel;
//   Json::Value found;
//   found["exists"] = true;
//   channel.Answer(BridgeCommand::IsElementExists, found);
//   channel.Refuse(BridgeCommand::SetText, "element is disabled");
//   ... run the code under test with &channel ...
//   EXPECT_EQ(channel.Calls(), (std::vector<std::string>{"GetCurrentTabInfo", "IsElementExists", ...}));
//
// Each command has a queue of replies: a reply is taken from its front while more than one
// is queued, and the last one repeats. A command nothing was scripted for is answered
// with code 0 and an empty "resp". Safe to use from several threads.
#include <json/value.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "client/web/webcommon/chrome/bridgechannel.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"

class CFakeBridgeChannel : public IBridgeChannel {
 public:
  // Queues {"code":0,"resp":resp}.
  void Answer(BridgeCommand command, const Json::Value& resp);
  // Queues {"code":1,"message":message}.
  void Refuse(BridgeCommand command, const std::string& message);
  // Queues an exchange that gets no reply (Exchange answers false).
  void Silence(BridgeCommand command);
  // Queues a reply text as it stands (e.g. one that is not JSON).
  void ReplyText(BridgeCommand command, const std::string& text);

  bool Exchange(const std::string& request, std::string* reply) override;

  // The "call" of every request so far, in order.
  std::vector<std::string> Calls() const;
  // Every request so far, parsed (null for one that was not a JSON object).
  std::vector<Json::Value> Requests() const;
  // The requests of one command, in order.
  std::vector<Json::Value> RequestsOf(BridgeCommand command) const;
  // Forgets the requests; the script stays.
  void ClearRequests();

 private:
  struct Reply {
    bool silent = false;
    std::string text;
  };
  void Queue(BridgeCommand command, Reply reply);

  mutable std::mutex m_lock;
  std::map<std::string, std::vector<Reply>> m_script;
  std::vector<Json::Value> m_requests;
};
