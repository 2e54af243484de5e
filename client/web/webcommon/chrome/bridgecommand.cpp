#include "client/web/webcommon/chrome/bridgecommand.h"

#include <cmath>

#include "client/common/log/log.h"
#include "client/web/webcommon/chrome/chromejson.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"
#include "platform/base/wide.h"

namespace {

// "code" as the callers read it: missing 0, a boolean 0 or 1, a number truncated.
int ReplyCode(const Json::Value& code) {
  if (code.isBool()) return code.asBool() ? 1 : 0;
  if (code.isNumeric()) {
    double value = std::trunc(code.asDouble());
    return value > 2147483647.0 || value < -2147483648.0 ? 1 : static_cast<int>(value);
  }
  return 0;
}

std::string BridgeRequestText(BridgeCommand command, const Json::Value& args) {
  Json::Value request(Json::objectValue);
  request["call"] = BridgeCommandName(command);
  request["args"] = args.isNull() ? Json::Value(Json::objectValue) : args;
  return WriteJsonText(request);
}

}  // namespace

BridgeReply SendBridgeCommand(IBridgeChannel* channel, BridgeCommand command, const Json::Value& args, ReplyLog log) {
  BridgeReply reply;
  if (!channel) return reply;
  std::string text;
  if (!channel->Exchange(BridgeRequestText(command, args), &text)) {
    reply.status = BridgeReply::Status::NoReply;
    return reply;
  }
  if (log == ReplyLog::Full) VL_LOG_INFO(RedactForLog(text));
  const std::string name = BridgeCommandName(command);
  Json::Value root;
  if (!ParseJsonObject(text, &root)) {
    VL_LOG_ERROR(name + ": the chrome response is not JSON.");
    reply.status = BridgeReply::Status::NotJson;
    return reply;
  }
  if (ReplyCode(root["code"]) != 0) {
    reply.message = root["message"].isString() ? root["message"].asString() : std::string();
    VL_LOG_ERROR(name + " failed: " + reply.message);
    reply.status = BridgeReply::Status::Refused;
    return reply;
  }
  reply.status = BridgeReply::Status::Answered;
  reply.resp = root["resp"];
  return reply;
}

Json::Value LayersArgument(const LayerPath& layers) {
  Json::Value array(Json::arrayValue);
  for (const std::wstring& layer : layers) array.append(WideToUtf8(SendableLayer(layer)));
  return array;
}

BOOL LayersArgument(std::wstring_view layers_text, Json::Value* layers) {
  LayerPath parsed;
  if (!ParseLayersText(layers_text, &parsed)) {
    VL_LOG_ERROR("invalid layers text.");
    return FALSE;
  }
  Json::Value array(Json::arrayValue);
  for (const std::wstring& layer : parsed) array.append(WideToUtf8(layer));
  *layers = std::move(array);
  return TRUE;
}
