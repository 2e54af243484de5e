#pragma once
// How the bridge tells replies from events and ties a reply to its request.
//
// Each request carries a "tag" member that the extension echoes first in its reply,
// so a reply that comes after its request timed out is never taken for the next one.
// Events carry an "event" member naming them ("JavascriptDialogClosed", "KeepAlive").
#include <cstdint>
#include <string>
#include <string_view>

struct BridgeMessage {
  enum Kind { kReply, kEvent } kind = kReply;
  bool tagged = false;
  uint64_t tag = 0;
  std::string event;  // the event's name, for kEvent
};

BridgeMessage ClassifyMessage(std::string_view text);

// The request with `"tag":<tag>` as its first member. A request that is not a JSON
// object goes out unchanged (*tagged false).
std::string TagRequest(std::string_view request, uint64_t tag, bool* tagged);
