#include "service/usage/usage_events.h"

#include <json/value.h>

#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/dispatcher.h"
#include "service/protocol/json_text.h"
#include "service/protocol/service_error.h"

namespace {

std::string Member(const Json::Value& event, const char* name) {
  const Json::Value& value = event[name];
  return value.isString() ? value.asString() : std::string();
}

std::string Reply(int code, const std::string& msg) {
  Json::Value reply(Json::objectValue);
  reply["code"] = code;
  reply["msg"] = msg;
  return ToJson(reply);
}

}  // namespace

std::string RecordUsageEvent(CDatabase& db, const std::string& body) {
  try {
    Json::Value event;
    if (!ParseJson(body, &event) || !event.isObject()) event = Json::Value(Json::objectValue);
    db.Write([&](CConnection& conn) {
      CStatement(conn,
                 "INSERT INTO usage_events (vl_id, module_id, event_id, event_info, event_time, raw, received_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)")
          .Bind(Member(event, "vl_id"), Member(event, "module_id"), Member(event, "event_id"),
                Member(event, "event_info"), Member(event, "event_time"), body, NowMs())
          .Run();
    });
    return Reply(SC_OK, "success");
  } catch (const std::exception& e) {
    LogError(std::string("usage event not stored: ") + e.what());
    return Reply(SC_INTERNAL, e.what());
  }
}
