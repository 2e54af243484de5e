#pragma once
// Sending one command to the browser extension and reading its reply:
//
//   Json::Value args;
//   args["layers"] = layers;                          // a LayersArgument
//   BridgeReply reply = SendBridgeCommand(loader, BridgeCommand::IsElementExists, args);
//   if (!reply) return FALSE;                         // already logged, with its cause
//   bool exists = reply.resp["exists"].asBool();
//
// A failure is logged once, by the party that knows its cause: the bridge for a reply
// that never came (no extension, time-out, send failure), SendBridgeCommand for a reply
// that is not JSON or whose "code" is not 0 (with the extension's "message"). Callers
// add no line of their own for it.
#include <json/value.h>

#include <string>

#include "client/web/webcommon/chrome/bridgechannel.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"

struct BridgeReply {
  enum class Status { NotSent, NoReply, NotJson, Refused, Answered };
  Status status = Status::NotSent;  // no bridge, or arguments refused before sending
  Json::Value resp;                 // the reply's "resp" when answered (null when it has none)
  std::string message;              // the extension's "message" when refused
  explicit operator bool() const { return status == Status::Answered; }
};

// Whether the reply text goes to the INFO log (a screenshot's does not: it is a whole image).
enum class ReplyLog { Full, None };

// Sends {"call":<name>,"args":args}. A null channel (a loader without a bridge) sends
// nothing and answers NotSent without a line: the loader logged that when it loaded.
BridgeReply SendBridgeCommand(IBridgeChannel* channel, BridgeCommand command,
                              const Json::Value& args = Json::Value(Json::objectValue), ReplyLog log = ReplyLog::Full);

// A command's "layers" argument from a layer path: each string with its double quotes
// turned into single quotes, as FormatLayers writes them.
Json::Value LayersArgument(const LayerPath& layers);
// The same from a layers text that came from outside (an object's stored "xpath"
// value); FALSE, logged as "invalid layers text.", when it is not a list of JSON
// strings, so that such a text can never change what a command says.
BOOL LayersArgument(std::wstring_view layers_text, Json::Value* layers);
