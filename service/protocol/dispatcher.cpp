#include "service/protocol/dispatcher.h"

#include <chrono>

#include "service/db/database.h"
#include "service/log.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"

namespace {

CReplyCache::Text Reply(int code, const std::string& msg, const Json::Value& body) {
  Json::Value reply(Json::objectValue);
  reply["head"]["code"] = code;
  reply["head"]["msg"] = msg;
  reply["body"] = body;
  return std::make_shared<const std::string>(ToJson(reply));
}

}  // namespace

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

CReplyCache::Text CRequestDispatcher::Handle(const std::string& request_text) {
  std::string code;
  try {
    Json::Value request;
    std::string parse_error;
    if (!ParseJson(request_text, &request, &parse_error))
      throw CServiceError(SC_BAD_REQUEST, "the request is not JSON: " + parse_error);
    if (!request.isObject() || !request["head"].isObject() || !request["head"]["application"].isString())
      throw CServiceError(SC_BAD_REQUEST, "the request has no head.application");
    code = request["head"]["application"].asString();
    const Json::Value& body = request["body"];
    if (!body.isNull() && !body.isObject()) throw CServiceError(SC_BAD_REQUEST, "the request body is not an object");

    const SRequestEntry* entry = ServiceRequestTable().Find(code);
    if (!entry) throw CServiceError(SC_UNKNOWN_CODE, "unknown request code " + code);

    const int64_t now_ms = NowMs();
    Json::Value reply_body;
    CReplyCache::Text reply_text;
    auto run = [&](CConnection& conn) {
      CRequestContext ctx{conn, settings_, now_ms, nullptr, &steps_cache_};
      reply_body = entry->handler(ctx, CRequestBody(body));
      reply_text = std::move(ctx.reply_text);
    };
    if (entry->access == EAccess::Write) {
      db_.Write(run);
    } else {
      CDatabase::CLease conn = db_.Lease();
      CReadTransaction transaction(*conn);
      run(*conn);
    }
    if (CServiceLog::Instance().Enabled(ELogLevel::Debug)) LogDebug(code + " done");
    if (reply_text) return reply_text;
    return Reply(SC_OK, "success", reply_body);
  } catch (const CServiceError& e) {
    (e.Code() == SC_INTERNAL ? LogError
                             : LogWarn)((code.empty() ? std::string("request") : code) + " refused: " + e.what());
    return Reply(e.Code(), e.what(), Json::Value(Json::objectValue));
  } catch (const std::exception& e) {
    LogError((code.empty() ? std::string("request") : code) + " failed: " + e.what());
    return Reply(SC_INTERNAL, std::string("internal error: ") + e.what(), Json::Value(Json::objectValue));
  }
}
