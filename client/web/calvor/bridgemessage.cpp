#include "client/web/calvor/bridgemessage.h"

#include <cctype>

#include "client/web/webcommon/chrome/chromejson.h"

namespace {

// The extension writes the tag or the event name first; reading that prefix spares
// parsing a whole screenshot reply.
bool ReadTagPrefix(std::string_view text, uint64_t* tag) {
  constexpr std::string_view kPrefix = "{\"tag\":";
  if (text.substr(0, kPrefix.size()) != kPrefix) return false;
  size_t i = kPrefix.size();
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  uint64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i < kPrefix.size() + 19; ++i)
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  if (i >= text.size() || (text[i] != ',' && text[i] != '}')) return false;
  *tag = value;
  return true;
}

bool ReadEventPrefix(std::string_view text, std::string* event) {
  constexpr std::string_view kPrefix = "{\"event\":\"";
  if (text.substr(0, kPrefix.size()) != kPrefix) return false;
  size_t end = text.find('"', kPrefix.size());
  if (end == std::string_view::npos) return false;
  std::string_view name = text.substr(kPrefix.size(), end - kPrefix.size());
  if (name.find('\\') != std::string_view::npos) return false;  // escaped: leave it to the parser
  *event = std::string(name);
  return true;
}

}  // namespace

BridgeMessage ClassifyMessage(std::string_view text) {
  BridgeMessage message;
  if (ReadTagPrefix(text, &message.tag)) {
    message.tagged = true;
    return message;
  }
  if (ReadEventPrefix(text, &message.event)) {
    message.kind = BridgeMessage::kEvent;
    return message;
  }
  Json::Value root;
  if (!ParseJsonObject(text, &root)) return message;
  if (root["event"].isString()) {
    message.kind = BridgeMessage::kEvent;
    message.event = root["event"].asString();
  } else if (root["tag"].isUInt64()) {
    message.tagged = true;
    message.tag = root["tag"].asUInt64();
  }
  return message;
}

std::string TagRequest(std::string_view request, uint64_t tag, bool* tagged) {
  Json::Value root;
  *tagged = false;
  if (!ParseJsonObject(request, &root)) return std::string(request);
  size_t open = request.find('{');
  std::string member = "\"tag\":" + std::to_string(tag);
  *tagged = true;
  if (root.empty()) return "{" + member + "}";
  return std::string(request.substr(0, open + 1)) + member + "," + std::string(request.substr(open + 1));
}
