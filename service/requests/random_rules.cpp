// Random-value rules: GET_RANDOM_RULE, ADD_RANDOM_RULE, UPDATE_RANDOM_RULE and
// GET_RANDOM_VALUE. A rule names the characters a value may hold (digits, upper
// and lower case letters, special characters), a prefix, a suffix and the length.
#include <random>
#include <vector>

#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/requests/families.h"
#include "service/requests/random_values.h"
#include "service/requests/records.h"

namespace {

const int64_t kMaxLength = 4096;

// The UTF-8 characters of a text, each as its own string.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    n = std::min(n, text.size() - i);
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

struct SRule {
  std::string number, uppercase, lowercase, specialchar, prefix, suffix;
  int64_t length = 0;
};

SRule RuleFromBody(const CRequestBody& body) {
  SRule r{body.Text("number"), body.Text("uppercase"), body.Text("lowercase"), body.Text("specialchar"),
          body.Text("prefix"), body.Text("suffix"),    body.Int("length")};
  if (r.length < 1 || r.length > kMaxLength)
    throw CServiceError(SC_BAD_REQUEST, "length must lie between 1 and " + std::to_string(kMaxLength));
  return r;
}

Json::Value GetRandomRule(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("rule_id");
  CStatement q(
      ctx.db,
      "SELECT number, uppercase, lowercase, specialchar, prefix, suffix, length FROM random_rules WHERE id = ?");
  if (!q.Bind(id).Next()) ThrowNotFound("random rule", id);
  Json::Value reply;
  reply["id"] = NumberText(id);
  reply["number"] = q.Text(0);
  reply["uppercase"] = q.Text(1);
  reply["lowercase"] = q.Text(2);
  reply["specialchar"] = q.Text(3);
  reply["prefix"] = q.Text(4);
  reply["suffix"] = q.Text(5);
  reply["length"] = NumberText(q.Int(6));
  return reply;
}

Json::Value AddRandomRule(CRequestContext& ctx, const CRequestBody& body) {
  SRule r = RuleFromBody(body);
  CStatement(ctx.db,
             "INSERT INTO random_rules (number, uppercase, lowercase, specialchar, prefix, suffix, length) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .Bind(r.number, r.uppercase, r.lowercase, r.specialchar, r.prefix, r.suffix, r.length)
      .Run();
  Json::Value reply;
  reply["id"] = NumberText(ctx.db.LastInsertId());
  return reply;
}

Json::Value UpdateRandomRule(CRequestContext& ctx, const CRequestBody& body) {
  int64_t id = body.Id("id");
  if (!RandomRuleExists(ctx.db, id)) ThrowNotFound("random rule", id);
  SRule r = RuleFromBody(body);
  CStatement(ctx.db,
             "UPDATE random_rules SET number = ?, uppercase = ?, lowercase = ?, specialchar = ?, prefix = ?, "
             "suffix = ?, length = ? WHERE id = ?")
      .Bind(r.number, r.uppercase, r.lowercase, r.specialchar, r.prefix, r.suffix, r.length, id)
      .Run();
  return EmptyReplyBody();
}

Json::Value GetRandomValue(CRequestContext&, const CRequestBody& body) {
  Json::Value reply;
  reply["value"] = DrawRandomValue(body.Text("pool"), body.Text("prefix"), body.Text("suffix"), body.Int("length"));
  return reply;
}

}  // namespace

std::string DrawRandomValue(const std::string& pool, const std::string& prefix, const std::string& suffix,
                            int64_t length) {
  if (length < 0 || length > kMaxLength)
    throw CServiceError(SC_BAD_REQUEST, "length must lie between 0 and " + std::to_string(kMaxLength));
  int64_t fixed = static_cast<int64_t>(Characters(prefix).size() + Characters(suffix).size());
  if (fixed > length) throw CServiceError(SC_BAD_REQUEST, "the prefix and suffix are longer than the value");
  std::vector<std::string> chars = Characters(pool);
  int64_t count = length - fixed;
  if (count > 0 && chars.empty()) throw CServiceError(SC_BAD_REQUEST, "no characters to draw from");
  std::string value = prefix;
  if (count > 0) {
    std::uniform_int_distribution<size_t> pick(0, chars.size() - 1);
    for (int64_t i = 0; i < count; ++i) value += chars[pick(Generator())];
  }
  return value + suffix;
}

std::string DrawFromRule(CConnection& db, int64_t rule_id) {
  CStatement q(db,
               "SELECT number || uppercase || lowercase || specialchar, prefix, suffix, length FROM random_rules "
               "WHERE id = ?");
  if (!q.Bind(rule_id).Next()) ThrowNotFound("random rule", rule_id);
  return DrawRandomValue(q.Text(0), q.Text(1), q.Text(2), q.Int(3));
}

void RegisterRandomRuleRequests(CRequestTable& table) {
  table.Add("GET_RANDOM_RULE", EAccess::Read, GetRandomRule);
  table.Add("ADD_RANDOM_RULE", EAccess::Write, AddRandomRule);
  table.Add("UPDATE_RANDOM_RULE", EAccess::Write, UpdateRandomRule);
  table.Add("GET_RANDOM_VALUE", EAccess::Read, GetRandomValue);
}
