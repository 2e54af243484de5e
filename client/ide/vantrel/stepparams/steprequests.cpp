#include "client/ide/vantrel/stepparams/steprequests.h"

#include <climits>
#include <cwctype>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/stepaction/stepdatajson.h"
#include "client/common/text/urlcodec.h"
#include "platform/base/wide.h"

namespace {

// Sends the request and hands back the accepted reply's body.
SStepReply Send(const char* code, const CJsonObjectText& body, Json::Value* replyBody) {
  SStepReply result;
  std::wstring replyText;
  if (!CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), replyText)) {
    result.reason = L"the service did not answer " + Utf8ToWide(code);
    return result;
  }
  CServerReply reply;
  int status = 0;
  if (!reply.Parse(replyText) || !reply.ReadCode(&status)) {
    result.reason = L"the reply to " + Utf8ToWide(code) + L" cannot be read";
    return result;
  }
  if (status != 0) {
    result.outcome = SStepReply::kRefused;
    result.reason = reply.GetMessage();
    if (result.reason.empty()) result.reason = L"the service refused " + Utf8ToWide(code);
    return result;
  }
  result.outcome = SStepReply::kOk;
  if (replyBody) *replyBody = reply.GetBody();
  return result;
}

// Copies a member that is present and not null.
void ReadText(const Json::Value& body, const char* key, std::wstring* target) {
  if (body.isObject() && body.isMember(key) && !body[key].isNull()) *target = JsonValueText(body[key]);
}

void ReadInt(const Json::Value& body, const char* key, int* target) {
  if (body.isObject() && body.isMember(key) && !body[key].isNull()) *target = JsonValueInt(body[key]);
}

void ReadId(const Json::Value& body, const char* key, long long* target) {
  std::wstring text;
  ReadText(body, key, &text);
  long long id = 0;
  if (ParseIdText(text, &id)) *target = id;
}

// Entries of a list reply; one without a numeric id is left out.
SStepReply ReadList(const char* code, const CJsonObjectText& request, const char* nameKey,
                    std::vector<SIdName>* entries) {
  Json::Value body;
  SStepReply result = Send(code, request, &body);
  if (!result.Ok() || !body.isArray()) return result;
  for (const Json::Value& element : body) {
    SIdName entry;
    if (!element.isObject() || !ParseIdText(JsonValueText(element["id"]), &entry.id)) {
      VL_LOG_WARN(std::string("an entry of ") + code + " without a numeric id is left out");
      continue;
    }
    entry.name = JsonValueText(element[nameKey]);
    entries->push_back(entry);
  }
  return result;
}

CJsonObjectText NodeStep(const std::wstring& nodeId, const std::wstring& stepId) {
  CJsonObjectText body;
  body.Add("node_id", nodeId).Add("step_id", stepId);
  return body;
}

}  // namespace

bool ParseIdText(const std::wstring& text, long long* id) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i >= text.size() || !std::iswdigit(text[i])) return false;
  long long value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) {
    if (value > (LLONG_MAX - 9) / 10) return false;
    value = value * 10 + (text[i] - L'0');
  }
  *id = negative ? -value : value;
  return true;
}

SStepReply GetModuleSteps(const std::wstring& moduleId, std::vector<StepData>* steps) {
  VL_LOG_ENTER();
  Json::Value body;
  SStepReply result = Send("GET_MODULE_STEPS", CJsonObjectText().Add("module_id", moduleId), &body);
  if (!result.Ok() || !body.isArray()) return result;
  for (const Json::Value& entry : body)
    if (entry.isObject()) steps->push_back(StepDataFromServer(entry));
  return result;
}

SStepReply GetCaseFlows(const std::wstring& nodeId, std::vector<SIdName>* flows) {
  return ReadList("GET_CASE_FLOWS_BY_NODE_ID", CJsonObjectText().Add("node_id", nodeId), "name", flows);
}

SStepReply GetFlowNodes(const std::wstring& flowId, std::vector<SIdName>* nodes) {
  return ReadList("GET_FLOW_NODES", CJsonObjectText().Add("flow_id", flowId), "name", nodes);
}

SStepReply GetFlowData(const std::wstring& flowId, std::vector<SIdName>* columns) {
  return ReadList("GET_FLOW_DATA", CJsonObjectText().Add("flow_id", flowId), "key", columns);
}

SStepReply GetFlowDataByNodeId(const std::wstring& nodeId, std::wstring* flowId) {
  Json::Value body;
  SStepReply result = Send("GET_FLOW_DATA_BY_NODEID", CJsonObjectText().Add("node_id", nodeId), &body);
  if (result.Ok()) ReadText(body, "flow_id", flowId);
  return result;
}

SStepReply GetStepCheckConfig(const std::wstring& nodeId, const std::wstring& stepId, SCheckConfig* config) {
  Json::Value body;
  SStepReply result = Send("GET_STEP_CHECK_CONFIG", NodeStep(nodeId, stepId), &body);
  if (!result.Ok()) return result;
  ReadInt(body, "check_type", &config->type);
  ReadInt(body, "check_matching", &config->matching);
  ReadText(body, "constant", &config->constant);
  if (config->type == kSourceDataTable) {
    ReadText(body, "flow_id", &config->flowId);
    ReadId(body, "check_to", &config->checkTo);
  }
  return result;
}

SStepReply UpdateStepCheckConfig(const std::wstring& nodeId, const std::wstring& stepId, const SCheckConfig& config) {
  CJsonObjectText body = NodeStep(nodeId, stepId);
  body.Add("check_constant_value", config.constant)
      .AddNumberText("check_type", config.type)
      .AddNumberText("check_matching", config.matching)
      .AddNumberText("check_to", config.checkTo);
  return Send("UPDATE_STEP_CHECK_CONFIG", body, nullptr);
}

SStepReply GetStepCloseConfig(const std::wstring& nodeId, const std::wstring& stepId, SCloseConfig* config) {
  VL_LOG_INFO(L"发送json数据：GET_STEP_CLOSE_CONFIG node " + nodeId + L" step " + stepId);
  Json::Value body;
  SStepReply result = Send("GET_STEP_CLOSE_CONFIG", NodeStep(nodeId, stepId), &body);
  if (!result.Ok()) return result;
  ReadInt(body, "close_type", &config->type);
  ReadInt(body, "close_matching", &config->matching);
  ReadText(body, "close_property", &config->property);
  std::wstring constant;
  if (body.isObject() && body.isMember("close_constant_value") && !body["close_constant_value"].isNull()) {
    ReadText(body, "close_constant_value", &constant);
    // The service sends the constant URL-encoded and stores it as typed.
    config->constant = UrlDecodeText(WideToUtf8(constant));
  }
  if (config->type == kSourceDataTable) {
    ReadText(body, "flow_id", &config->flowId);
    ReadId(body, "close_from", &config->closeFrom);
  }
  // The constant is what the user typed: it never reaches the log.
  VL_LOG_INFO(L"接收返回json数据：close type " + std::to_wstring(config->type) + L", matching " +
              std::to_wstring(config->matching));
  return result;
}

SStepReply UpdateStepCloseConfig(const std::wstring& nodeId, const std::wstring& stepId, const SCloseConfig& config,
                                 long long flowId) {
  CJsonObjectText body = NodeStep(nodeId, stepId);
  body.AddNumberText("close_type", config.type)
      .AddNumberText("close_matching", config.matching)
      .Add("close_constant_value", config.constant)
      .AddNumberText("flow_id", flowId)
      .AddNumberText("close_from", config.closeFrom)
      .Add("close_property", config.property);
  VL_LOG_INFO(L"发送json请求：UPDATE_STEP_CLOSE_CONFIG node " + nodeId + L" step " + stepId);
  SStepReply result = Send("UPDATE_STEP_CLOSE_CONFIG", body, nullptr);
  VL_LOG_INFO(L"接收返回json数据：" + std::wstring(result.Ok() ? L"ok" : result.reason));
  return result;
}

SStepReply GetStepInputConfig(const std::wstring& nodeId, const std::wstring& stepId, SInputConfig* config) {
  Json::Value body;
  SStepReply result = Send("GET_STEP_INPUT_CONFIG", NodeStep(nodeId, stepId), &body);
  if (!result.Ok()) return result;
  ReadInt(body, "input_type", &config->type);
  if (config->type == kSourceConstant || config->type == kSourceDataTable)
    ReadText(body, "constant", &config->constant);
  if (config->type == kSourceDataTable) {
    ReadText(body, "flow_id", &config->flowId);
    ReadText(body, "id", &config->itemId);
  }
  if (config->type == kSourceRandom) ReadText(body, "input_from", &config->ruleId);
  return result;
}

SStepReply UpdateStepInputConfig(const std::wstring& nodeId, const std::wstring& stepId, int type,
                                 const std::wstring& constant, long long source) {
  CJsonObjectText body = NodeStep(nodeId, stepId);
  body.AddNumberText("input_type", type).Add("constant", constant).AddNumberText("dt_id", source);
  return Send("UPDATE_STEP_INPUT_CONFIG", body, nullptr);
}

SStepReply GetInputValue(int type, long long source, std::wstring* value) {
  VL_LOG_ENTER();
  Json::Value body;
  SStepReply result =
      Send("GET_INPUT_VALUE", CJsonObjectText().AddNumberText("input_type", type).AddNumberText("input_from", source),
           &body);
  if (result.Ok()) ReadText(body, "value", value);
  return result;
}

SStepReply GetStepOutputConfig(const std::wstring& nodeId, const std::wstring& stepId, SOutputConfig* config) {
  Json::Value body;
  SStepReply result = Send("GET_STEP_OUTPUT_CONFIG", NodeStep(nodeId, stepId), &body);
  if (!result.Ok()) return result;
  ReadInt(body, "output_type", &config->type);
  ReadText(body, "name", &config->name);
  return result;
}

SStepReply UpdateStepOutputConfig(const std::wstring& nodeId, const std::wstring& stepId, int type,
                                  const std::wstring& key) {
  CJsonObjectText body = NodeStep(nodeId, stepId);
  body.AddNumberText("output_type", type).Add("key", key);
  return Send("UPDATE_STEP_OUTPUT_CONFIG", body, nullptr);
}

SStepReply GetStepCheckJump(const std::wstring& nodeId, const std::wstring& stepId, bool success, std::wstring* jump) {
  Json::Value body;
  SStepReply result =
      Send(success ? "GET_STEP_CHECK_SUCCESS_JUMP" : "GET_STEP_CHECK_FAILED_JUMP", NodeStep(nodeId, stepId), &body);
  if (result.Ok()) {
    // No stored jump, a null or an empty one: the jump is off.
    *jump = L"-1";
    ReadText(body, success ? "check_success_jump" : "check_failed_jump", jump);
    if (jump->empty()) *jump = L"-1";
  }
  return result;
}

SStepReply UpdateStepCheckJump(const std::wstring& nodeId, const std::wstring& stepId, bool success, long long target) {
  CJsonObjectText body = NodeStep(nodeId, stepId);
  body.AddNumberText(success ? "check_success_jump" : "check_failed_jump", target);
  return Send(success ? "UPDATE_STEP_CHECK_SUCCESS_JUMP" : "UPDATE_STEP_CHECK_FAILED_JUMP", body, nullptr);
}

SStepReply GetStepIdentifInfo(const std::wstring& nodeId, const std::wstring& stepId, SIdentInfo* info) {
  Json::Value body;
  SStepReply result = Send("GET_STEP_IDENTIF_INFO", NodeStep(nodeId, stepId), &body);
  if (!result.Ok()) return result;
  ReadId(body, "identif_from", &info->identifFrom);
  ReadText(body, "flow_id", &info->flowId);
  ReadText(body, "id", &info->itemId);
  return result;
}

SStepReply UpdateStepIdentConfig(const std::wstring& nodeId, const std::wstring& stepId, long long identifFrom) {
  CJsonObjectText body = NodeStep(nodeId, stepId);
  body.AddNumberText("identif_from", identifFrom).AddNumberText("identif_smart", 0);
  return Send("UPDATE_STEP_IDENT_CONFIG", body, nullptr);
}

namespace {

CJsonObjectText& AddRule(CJsonObjectText& body, const SRandomRule& rule) {
  return body.Add("number", rule.number)
      .Add("uppercase", rule.uppercase)
      .Add("lowercase", rule.lowercase)
      .Add("specialchar", rule.specialchar)
      .Add("prefix", rule.prefix)
      .Add("suffix", rule.suffix)
      .AddNumberText("length", rule.length);
}

}  // namespace

SStepReply GetRandomRule(const std::wstring& ruleId, SRandomRule* rule) {
  Json::Value body;
  SStepReply result = Send("GET_RANDOM_RULE", CJsonObjectText().Add("rule_id", ruleId), &body);
  if (!result.Ok()) return result;
  ReadText(body, "number", &rule->number);
  ReadText(body, "uppercase", &rule->uppercase);
  ReadText(body, "lowercase", &rule->lowercase);
  ReadText(body, "specialchar", &rule->specialchar);
  ReadText(body, "prefix", &rule->prefix);
  ReadText(body, "suffix", &rule->suffix);
  ReadInt(body, "length", &rule->length);
  return result;
}

SStepReply GetRandomValue(const std::wstring& pool, const std::wstring& prefix, const std::wstring& suffix, int length,
                          std::wstring* value) {
  CJsonObjectText body;
  body.Add("pool", pool).Add("prefix", prefix).Add("suffix", suffix).AddNumberText("length", length);
  Json::Value reply;
  SStepReply result = Send("GET_RANDOM_VALUE", body, &reply);
  if (result.Ok()) ReadText(reply, "value", value);
  return result;
}

SStepReply AddRandomRule(const SRandomRule& rule, std::wstring* ruleId) {
  CJsonObjectText body;
  Json::Value reply;
  SStepReply result = Send("ADD_RANDOM_RULE", AddRule(body, rule), &reply);
  if (!result.Ok()) return result;
  std::wstring id;
  ReadText(reply, "id", &id);
  long long number = 0;
  if (!ParseIdText(id, &number)) {
    result.outcome = SStepReply::kUnreadable;
    result.reason = L"the service named no id for the new rule";
    return result;
  }
  *ruleId = id;
  return result;
}

SStepReply UpdateRandomRule(const std::wstring& ruleId, const SRandomRule& rule) {
  CJsonObjectText body;
  body.Add("id", ruleId);
  return Send("UPDATE_RANDOM_RULE", AddRule(body, rule), nullptr);
}
