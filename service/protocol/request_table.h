#pragma once
// The table of request codes: each code of the interface address names one handler
// and whether it writes. The handlers of one family of codes live in one file under
// requests/, and each family adds its codes with its Register function.
#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "service/protocol/request_body.h"

class CConnection;
class CReplyCache;
struct CServiceSettings;

// The start of a success reply whose body follows as JSON text, then '}'.
extern const char* const kSuccessReplyHead;

struct CRequestContext {
  CConnection& db;
  const CServiceSettings& settings;
  int64_t now_ms;  // one clock reading per request
  // A handler of a large reply may write the whole success reply as text here
  // (kSuccessReplyHead, the body as JSON, then '}') instead of returning the body as
  // a value; the returned value is then ignored.
  std::shared_ptr<const std::string> reply_text;
  // The GET_MODULE_STEPS replies already written, while no step or module changed;
  // may be null.
  CReplyCache* steps_cache = nullptr;
};

// A handler returns the reply's body or throws CServiceError.
using RequestHandler = Json::Value (*)(CRequestContext& ctx, const CRequestBody& body);

// The body of a reply that carries nothing but its success.
inline Json::Value EmptyReplyBody() { return Json::Value(Json::objectValue); }

enum class EAccess { Read, Write };

struct SRequestEntry {
  RequestHandler handler = nullptr;
  EAccess access = EAccess::Read;
};

class CRequestTable {
 public:
  void Add(const std::string& code, EAccess access, RequestHandler handler);
  const SRequestEntry* Find(const std::string& code) const;
  std::vector<std::string> Codes() const;

 private:
  std::map<std::string, SRequestEntry> entries_;
};

// The table with every family's codes.
const CRequestTable& ServiceRequestTable();
