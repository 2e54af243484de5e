// Settings of one step at one flow node: ADD_NODE_PARAMS, DELETE_NODE_PARAMS and the
// GET_/UPDATE_ pairs for input, output, check, close, identification and the two
// check jumps. A setting that was never stored reads as its default, made from the
// step's own recorded parameters, so that a node plays its steps as recorded.
//
// Where the IDE's dialogs and the runner read one reply under different names, the
// reply carries both: the output column as "name" and "key", the check constant as
// "constant" and "check_constant_value", the input source as "input_from", "dt_id"
// and "id". The property names and the close constant are sent URL-encoded, as
// their readers decode them.
#include <string>

#include "platform/base/url_codec.h"
#include "service/db/database.h"
#include "service/protocol/json_text.h"
#include "service/protocol/request_table.h"
#include "service/protocol/service_error.h"
#include "service/requests/families.h"
#include "service/requests/records.h"

namespace {

const int64_t kNone = -1;
const char* const kNoJump = "-1";

struct SStepSettings {
  int64_t input_type = 0;
  std::string input_constant;
  int64_t input_from = kNone;

  int64_t output_type = 1;  // 1: no output
  std::string output_key;
  std::string output_property;

  std::string check_property, check_constant;
  int64_t check_type = 0, check_matching = 0, check_to = kNone;

  std::string close_property, close_constant;
  int64_t close_type = 0, close_matching = 0, close_flow_id = kNone, close_from = kNone;

  int64_t identif_from = kNone, identif_smart = 0;
  std::string success_jump = kNoJump, failed_jump = kNoJump;
};

// "property|value|match", the parameters of recorded check and close steps.
void SplitPropertyParams(const std::string& params, std::string* property, std::string* value, int64_t* match) {
  size_t first = params.find('|');
  if (first == std::string::npos) {
    *property = params;
    return;
  }
  *property = params.substr(0, first);
  size_t last = params.rfind('|');
  if (last == first) {
    *value = params.substr(first + 1);
    return;
  }
  *value = params.substr(first + 1, last - first - 1);
  int64_t m = 0;
  if (ParseInteger(params.substr(last + 1), &m)) *match = m;
}

SStepSettings DefaultSettings(const SStep& step) {
  SStepSettings s;
  s.input_constant = step.params;
  s.output_property = step.params;
  SplitPropertyParams(step.params, &s.check_property, &s.check_constant, &s.check_matching);
  SplitPropertyParams(step.params, &s.close_property, &s.close_constant, &s.close_matching);
  return s;
}

void ApplyInt(const CStatement& q, int col, int64_t* target) {
  if (!q.IsNull(col)) *target = q.Int(col);
}

void ApplyText(const CStatement& q, int col, std::string* target) {
  if (!q.IsNull(col)) *target = q.Text(col);
}

// A node and one step of its module.
struct SNodeStep {
  SNode node;
  SStep step;
};

SNodeStep LoadNodeStep(CConnection& db, const CRequestBody& body) {
  SNodeStep ns{LoadNode(db, body.Id("node_id")), LoadStep(db, body.Id("step_id"))};
  if (ns.step.module_id != ns.node.module_id)
    throw CServiceError(SC_CONFLICT, "the step does not belong to the node's module");
  return ns;
}

SStepSettings LoadSettings(CConnection& db, const SNodeStep& ns) {
  SStepSettings s = DefaultSettings(ns.step);
  CStatement q(db,
               "SELECT input_type, input_constant, input_from, output_type, output_key, output_property, "
               "check_property, check_constant, check_type, check_matching, check_to, close_property, close_constant, "
               "close_type, close_matching, close_flow_id, close_from, identif_from, identif_smart, "
               "check_success_jump, check_failed_jump FROM step_settings WHERE node_id = ? AND step_id = ?");
  if (!q.Bind(ns.node.id, ns.step.id).Next()) return s;
  ApplyInt(q, 0, &s.input_type);
  ApplyText(q, 1, &s.input_constant);
  ApplyInt(q, 2, &s.input_from);
  ApplyInt(q, 3, &s.output_type);
  ApplyText(q, 4, &s.output_key);
  ApplyText(q, 5, &s.output_property);
  ApplyText(q, 6, &s.check_property);
  ApplyText(q, 7, &s.check_constant);
  ApplyInt(q, 8, &s.check_type);
  ApplyInt(q, 9, &s.check_matching);
  ApplyInt(q, 10, &s.check_to);
  ApplyText(q, 11, &s.close_property);
  ApplyText(q, 12, &s.close_constant);
  ApplyInt(q, 13, &s.close_type);
  ApplyInt(q, 14, &s.close_matching);
  ApplyInt(q, 15, &s.close_flow_id);
  ApplyInt(q, 16, &s.close_from);
  ApplyInt(q, 17, &s.identif_from);
  ApplyInt(q, 18, &s.identif_smart);
  ApplyText(q, 19, &s.success_jump);
  ApplyText(q, 20, &s.failed_jump);
  return s;
}

// Stores the given columns of the (node, step) row; sql is a fixed statement of
// the form "UPDATE step_settings SET ... WHERE node_id = ? AND step_id = ?".
template <typename... A>
void StoreSettings(CConnection& db, const SNodeStep& ns, const char* sql, const A&... values) {
  CStatement(db, "INSERT INTO step_settings (node_id, step_id) VALUES (?, ?) ON CONFLICT DO NOTHING")
      .Bind(ns.node.id, ns.step.id)
      .Run();
  CStatement(db, sql).Bind(values..., ns.node.id, ns.step.id).Run();
}

// A data-table item named by a setting: -1 names none; any other id must exist.
void RequireItemOrNone(CConnection& db, int64_t id) {
  if (id >= 0) LoadDataItem(db, id);
}

// The data-table item a setting names; none for -1 or an item deleted since.
std::optional<SDataItem> NamedItem(CConnection& db, int64_t id) { return id < 0 ? std::nullopt : FindDataItem(db, id); }

// Describes the item by its flow, key and value.
void DescribeItem(CConnection& db, int64_t id, Json::Value* reply) {
  if (auto item = NamedItem(db, id)) {
    (*reply)["flow_id"] = NumberText(item->flow_id);
    (*reply)["key"] = item->key;
    (*reply)["value"] = item->value;
  }
}

Json::Value AddNodeParams(CRequestContext& ctx, const CRequestBody& body) {
  SNode node = LoadNode(ctx.db, body.Id("node_id"));
  int64_t module_id = body.Id("module_id");
  LoadModule(ctx.db, module_id);
  if (module_id != node.module_id) throw CServiceError(SC_CONFLICT, "the node plays another module");
  CStatement(ctx.db,
             "INSERT INTO step_settings (node_id, step_id) SELECT ?, id FROM steps WHERE module_id = ? "
             "ON CONFLICT DO NOTHING")
      .Bind(node.id, module_id)
      .Run();
  return EmptyReplyBody();
}

Json::Value DeleteNodeParams(CRequestContext& ctx, const CRequestBody& body) {
  SNode node = LoadNode(ctx.db, body.Id("node_id"));
  CStatement(ctx.db, "DELETE FROM step_settings WHERE node_id = ?").Bind(node.id).Run();
  return EmptyReplyBody();
}

Json::Value GetStepInputConfig(CRequestContext& ctx, const CRequestBody& body) {
  SStepSettings s = LoadSettings(ctx.db, LoadNodeStep(ctx.db, body));
  Json::Value reply;
  reply["input_type"] = NumberText(s.input_type);
  reply["constant"] = s.input_constant;
  reply["input_from"] = NumberText(s.input_from);
  reply["dt_id"] = NumberText(s.input_from);
  reply["id"] = NumberText(s.input_from);
  if (s.input_type == kSourceDataTable) DescribeItem(ctx.db, s.input_from, &reply);
  return reply;
}

Json::Value UpdateStepInputConfig(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  int64_t type = body.Int("input_type");
  int64_t from = body.Int("dt_id");
  if (type == kSourceDataTable) RequireItemOrNone(ctx.db, from);
  if (type == kSourceRandomRule && from >= 0 && !RandomRuleExists(ctx.db, from)) ThrowNotFound("random rule", from);
  StoreSettings(ctx.db, ns,
                "UPDATE step_settings SET input_type = ?, input_constant = ?, input_from = ? "
                "WHERE node_id = ? AND step_id = ?",
                type, body.Text("constant"), from);
  return EmptyReplyBody();
}

Json::Value GetStepOutputConfig(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  SStepSettings s = LoadSettings(ctx.db, ns);
  // The runner writes the output into the data-table item of that name in the
  // node's own flow; 0 means no target.
  int64_t target = 0;
  if (s.output_type == 0) {
    if (auto item = FindDataItemByKey(ctx.db, ns.node.flow_id, s.output_key)) target = item->id;
  }
  Json::Value reply;
  reply["output_type"] = NumberText(s.output_type);
  reply["name"] = s.output_key;
  reply["key"] = s.output_key;
  reply["output_property"] = UrlEncode(s.output_property);
  reply["output_property_to"] = NumberText(target);
  return reply;
}

Json::Value UpdateStepOutputConfig(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  StoreSettings(ctx.db, ns,
                "UPDATE step_settings SET output_type = ?, output_key = ? WHERE node_id = ? AND step_id = ?",
                body.Int("output_type"), body.Text("key"));
  return EmptyReplyBody();
}

Json::Value GetStepCheckConfig(CRequestContext& ctx, const CRequestBody& body) {
  SStepSettings s = LoadSettings(ctx.db, LoadNodeStep(ctx.db, body));
  Json::Value reply;
  reply["check_type"] = NumberText(s.check_type);
  reply["check_matching"] = NumberText(s.check_matching);
  reply["constant"] = s.check_constant;
  reply["check_constant_value"] = s.check_constant;
  reply["check_to"] = NumberText(s.check_to);
  reply["check_property"] = UrlEncode(s.check_property);
  if (auto item = NamedItem(ctx.db, s.check_to)) reply["flow_id"] = NumberText(item->flow_id);
  return reply;
}

Json::Value UpdateStepCheckConfig(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  int64_t type = body.Int("check_type");
  int64_t to = body.Int("check_to");
  if (type == kSourceDataTable) RequireItemOrNone(ctx.db, to);
  StoreSettings(ctx.db, ns,
                "UPDATE step_settings SET check_constant = ?, check_type = ?, check_matching = ?, check_to = ? "
                "WHERE node_id = ? AND step_id = ?",
                body.Text("check_constant_value"), type, body.Int("check_matching"), to);
  return EmptyReplyBody();
}

Json::Value GetStepCloseConfig(CRequestContext& ctx, const CRequestBody& body) {
  SStepSettings s = LoadSettings(ctx.db, LoadNodeStep(ctx.db, body));
  Json::Value reply;
  reply["close_type"] = NumberText(s.close_type);
  reply["close_matching"] = NumberText(s.close_matching);
  reply["close_property"] = UrlEncode(s.close_property);
  reply["close_constant_value"] = UrlEncode(s.close_constant);
  reply["flow_id"] = NumberText(s.close_flow_id);
  reply["close_from"] = NumberText(s.close_from);
  return reply;
}

// The close page writes back the property it read, still encoded, and the
// constant as typed.
Json::Value UpdateStepCloseConfig(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  int64_t type = body.Int("close_type");
  int64_t from = body.Int("close_from");
  int64_t flow_id = body.Int("flow_id");
  if (flow_id >= 0) LoadFlow(ctx.db, flow_id);
  if (type == kSourceDataTable) RequireItemOrNone(ctx.db, from);
  StoreSettings(ctx.db, ns,
                "UPDATE step_settings SET close_type = ?, close_matching = ?, close_constant = ?, close_flow_id = ?, "
                "close_from = ?, close_property = ? WHERE node_id = ? AND step_id = ?",
                type, body.Int("close_matching"), body.Text("close_constant_value"), flow_id, from,
                body.Decoded("close_property"));
  return EmptyReplyBody();
}

Json::Value GetStepIdentifInfo(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  SStepSettings s = LoadSettings(ctx.db, ns);
  Json::Value reply;
  reply["identif_text"] = ns.step.text;
  reply["identif_from"] = NumberText(s.identif_from);
  reply["identif_smart"] = NumberText(s.identif_smart);
  reply["id"] = NumberText(s.identif_from);
  DescribeItem(ctx.db, s.identif_from, &reply);
  return reply;
}

Json::Value UpdateStepIdentConfig(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  int64_t from = body.Int("identif_from");
  RequireItemOrNone(ctx.db, from);
  StoreSettings(ctx.db, ns,
                "UPDATE step_settings SET identif_from = ?, identif_smart = ? WHERE node_id = ? AND step_id = ?", from,
                body.Int("identif_smart"));
  return EmptyReplyBody();
}

Json::Value GetStepCheckSuccessJump(CRequestContext& ctx, const CRequestBody& body) {
  Json::Value reply;
  reply["check_success_jump"] = LoadSettings(ctx.db, LoadNodeStep(ctx.db, body)).success_jump;
  return reply;
}

Json::Value GetStepCheckFailedJump(CRequestContext& ctx, const CRequestBody& body) {
  Json::Value reply;
  reply["check_failed_jump"] = LoadSettings(ctx.db, LoadNodeStep(ctx.db, body)).failed_jump;
  return reply;
}

// A jump names a node to go on with, or -1 for none.
std::string JumpTarget(CConnection& db, const CRequestBody& body, const char* field) {
  int64_t target = body.Int(field);
  if (target < 0) return kNoJump;
  LoadNode(db, target);
  return NumberText(target);
}

Json::Value UpdateStepCheckSuccessJump(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  StoreSettings(ctx.db, ns, "UPDATE step_settings SET check_success_jump = ? WHERE node_id = ? AND step_id = ?",
                JumpTarget(ctx.db, body, "check_success_jump"));
  return EmptyReplyBody();
}

Json::Value UpdateStepCheckFailedJump(CRequestContext& ctx, const CRequestBody& body) {
  SNodeStep ns = LoadNodeStep(ctx.db, body);
  StoreSettings(ctx.db, ns, "UPDATE step_settings SET check_failed_jump = ? WHERE node_id = ? AND step_id = ?",
                JumpTarget(ctx.db, body, "check_failed_jump"));
  return EmptyReplyBody();
}

}  // namespace

void RegisterStepSettingRequests(CRequestTable& table) {
  table.Add("ADD_NODE_PARAMS", EAccess::Write, AddNodeParams);
  table.Add("DELETE_NODE_PARAMS", EAccess::Write, DeleteNodeParams);
  table.Add("GET_STEP_INPUT_CONFIG", EAccess::Read, GetStepInputConfig);
  table.Add("UPDATE_STEP_INPUT_CONFIG", EAccess::Write, UpdateStepInputConfig);
  table.Add("GET_STEP_OUTPUT_CONFIG", EAccess::Read, GetStepOutputConfig);
  table.Add("UPDATE_STEP_OUTPUT_CONFIG", EAccess::Write, UpdateStepOutputConfig);
  table.Add("GET_STEP_CHECK_CONFIG", EAccess::Read, GetStepCheckConfig);
  table.Add("UPDATE_STEP_CHECK_CONFIG", EAccess::Write, UpdateStepCheckConfig);
  table.Add("GET_STEP_CLOSE_CONFIG", EAccess::Read, GetStepCloseConfig);
  table.Add("UPDATE_STEP_CLOSE_CONFIG", EAccess::Write, UpdateStepCloseConfig);
  table.Add("GET_STEP_IDENTIF_INFO", EAccess::Read, GetStepIdentifInfo);
  table.Add("UPDATE_STEP_IDENT_CONFIG", EAccess::Write, UpdateStepIdentConfig);
  table.Add("GET_STEP_CHECK_SUCCESS_JUMP", EAccess::Read, GetStepCheckSuccessJump);
  table.Add("GET_STEP_CHECK_FAILED_JUMP", EAccess::Read, GetStepCheckFailedJump);
  table.Add("UPDATE_STEP_CHECK_SUCCESS_JUMP", EAccess::Write, UpdateStepCheckSuccessJump);
  table.Add("UPDATE_STEP_CHECK_FAILED_JUMP", EAccess::Write, UpdateStepCheckFailedJump);
}
