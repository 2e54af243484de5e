#include "client/web/webcommon/chrome/testing/fakebridgechannel.h"

#include "client/web/webcommon/chrome/chromejson.h"

namespace {

std::string ReplyFor(int code, const char* member, const Json::Value& value) {
  Json::Value root(Json::objectValue);
  root["code"] = code;
  root[member] = value;
  return WriteJsonText(root);
}

}  // namespace

void CFakeBridgeChannel::Queue(BridgeCommand command, Reply reply) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_script[BridgeCommandName(command)].push_back(std::move(reply));
}

void CFakeBridgeChannel::Answer(BridgeCommand command, const Json::Value& resp) {
  Queue(command, Reply{false, ReplyFor(0, "resp", resp)});
}

void CFakeBridgeChannel::Refuse(BridgeCommand command, const std::string& message) {
  Queue(command, Reply{false, ReplyFor(1, "message", message)});
}

void CFakeBridgeChannel::Silence(BridgeCommand command) { Queue(command, Reply{true, std::string()}); }

void CFakeBridgeChannel::ReplyText(BridgeCommand command, const std::string& text) {
  Queue(command, Reply{false, text});
}

bool CFakeBridgeChannel::Exchange(const std::string& request, std::string* reply) {
  Json::Value parsed;
  if (!ParseJsonObject(request, &parsed)) parsed = Json::Value();
  const std::string call = parsed.isObject() && parsed["call"].isString() ? parsed["call"].asString() : std::string();
  std::lock_guard<std::mutex> hold(m_lock);
  m_requests.push_back(parsed);
  auto script = m_script.find(call);
  if (script == m_script.end() || script->second.empty()) {
    *reply = ReplyFor(0, "resp", Json::Value(Json::objectValue));
    return true;
  }
  Reply next = script->second.front();
  if (script->second.size() > 1) script->second.erase(script->second.begin());
  if (next.silent) return false;
  *reply = next.text;
  return true;
}

std::vector<std::string> CFakeBridgeChannel::Calls() const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<std::string> calls;
  for (const Json::Value& request : m_requests)
    calls.push_back(request.isObject() && request["call"].isString() ? request["call"].asString() : std::string());
  return calls;
}

std::vector<Json::Value> CFakeBridgeChannel::Requests() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_requests;
}

std::vector<Json::Value> CFakeBridgeChannel::RequestsOf(BridgeCommand command) const {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<Json::Value> of;
  for (const Json::Value& request : m_requests)
    if (request.isObject() && request["call"].asString() == BridgeCommandName(command)) of.push_back(request);
  return of;
}

void CFakeBridgeChannel::ClearRequests() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_requests.clear();
}
