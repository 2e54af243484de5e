#pragma once
// The interface address: one enveloped request in, one enveloped reply out.
// Request: {"head":{"application":CODE},"body":{...}}.
// Reply:   {"head":{"code":N,"msg":TEXT},"body":...} with code 0 on success.
// Every request runs in one transaction of its own; a refused request is rolled back.
#include <string>

#include "service/protocol/reply_cache.h"

class CDatabase;
struct CServiceSettings;

class CRequestDispatcher {
 public:
  CRequestDispatcher(CDatabase& db, const CServiceSettings& settings)
      : db_(db), settings_(settings), steps_cache_(db, {"steps", "modules"}) {}
  // The reply text; shared, as large replies may be kept in a cache.
  CReplyCache::Text Handle(const std::string& request_text);

 private:
  CDatabase& db_;
  const CServiceSettings& settings_;
  CReplyCache steps_cache_;
};

// Milliseconds since 1970.
long long NowMs();
