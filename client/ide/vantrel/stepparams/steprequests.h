#pragma once
// The service requests of the step parameter pages and dialogs of a flow node, one function
// per request code. Each tells whether the service answered, refused (with its message) or
// gave no readable reply; the caller reports a failure once, in its own way. Outputs are
// written only from a reply that was accepted, and only for the members it carries.
#include <string>
#include <vector>

#include "client/common/stepaction/stepactiontable.h"
#include "client/common/stepaction/stepdata.h"

struct SStepReply {
  enum EOutcome { kOk, kRefused, kUnreadable };
  EOutcome outcome = kUnreadable;
  std::wstring reason;  // the service's message, or why no reply could be read
  bool Ok() const { return outcome == kOk; }
};

// One entry of a flow, node or column list.
struct SIdName {
  long long id = 0;
  std::wstring name;
};

struct SCheckConfig {
  std::wstring constant;
  int type = 0;
  int matching = 0;
  std::wstring flowId;
  long long checkTo = -1;
};

struct SCloseConfig {
  std::wstring property;  // as the service sends it; written back unchanged
  std::wstring constant;
  int type = 0;
  int matching = 0;
  std::wstring flowId;
  long long closeFrom = -1;
};

struct SInputConfig {
  std::wstring constant;
  int type = 0;
  std::wstring flowId;
  std::wstring itemId;  // the data-table item of type 1
  std::wstring ruleId;  // the random rule of type 3
};

struct SOutputConfig {
  int type = -1;
  std::wstring name;
};

struct SIdentInfo {
  long long identifFrom = -1;
  std::wstring flowId;
  std::wstring itemId;
};

struct SRandomRule {
  std::wstring number, uppercase, lowercase, specialchar, prefix, suffix;
  int length = 0;
};

SStepReply GetModuleSteps(const std::wstring& moduleId, std::vector<StepData>* steps);
SStepReply GetCaseFlows(const std::wstring& nodeId, std::vector<SIdName>* flows);
SStepReply GetFlowNodes(const std::wstring& flowId, std::vector<SIdName>* nodes);
// The columns of a flow's data table: (item id, key).
SStepReply GetFlowData(const std::wstring& flowId, std::vector<SIdName>* columns);
SStepReply GetFlowDataByNodeId(const std::wstring& nodeId, std::wstring* flowId);

SStepReply GetStepCheckConfig(const std::wstring& nodeId, const std::wstring& stepId, SCheckConfig* config);
SStepReply UpdateStepCheckConfig(const std::wstring& nodeId, const std::wstring& stepId, const SCheckConfig& config);
SStepReply GetStepCloseConfig(const std::wstring& nodeId, const std::wstring& stepId, SCloseConfig* config);
SStepReply UpdateStepCloseConfig(const std::wstring& nodeId, const std::wstring& stepId, const SCloseConfig& config,
                                 long long flowId);
SStepReply GetStepInputConfig(const std::wstring& nodeId, const std::wstring& stepId, SInputConfig* config);
// `source`: the data-table item (types 0 and 1) or the rule (type 3); -1 for none.
SStepReply UpdateStepInputConfig(const std::wstring& nodeId, const std::wstring& stepId, int type,
                                 const std::wstring& constant, long long source);
SStepReply GetInputValue(int type, long long source, std::wstring* value);
SStepReply GetStepOutputConfig(const std::wstring& nodeId, const std::wstring& stepId, SOutputConfig* config);
SStepReply UpdateStepOutputConfig(const std::wstring& nodeId, const std::wstring& stepId, int type,
                                  const std::wstring& key);

// A jump target: a node id, "-1" for none. `success` picks the success or failure jump.
SStepReply GetStepCheckJump(const std::wstring& nodeId, const std::wstring& stepId, bool success, std::wstring* jump);
SStepReply UpdateStepCheckJump(const std::wstring& nodeId, const std::wstring& stepId, bool success, long long target);
SStepReply GetStepIdentifInfo(const std::wstring& nodeId, const std::wstring& stepId, SIdentInfo* info);
SStepReply UpdateStepIdentConfig(const std::wstring& nodeId, const std::wstring& stepId, long long identifFrom);

SStepReply GetRandomRule(const std::wstring& ruleId, SRandomRule* rule);
SStepReply GetRandomValue(const std::wstring& pool, const std::wstring& prefix, const std::wstring& suffix, int length,
                          std::wstring* value);
// The new rule's id; an accepted reply without an id is a failure.
SStepReply AddRandomRule(const SRandomRule& rule, std::wstring* ruleId);
SStepReply UpdateRandomRule(const std::wstring& ruleId, const SRandomRule& rule);

// The decimal number a list or id text holds (an optional sign, then digits up to the
// first other character); FALSE when it begins with no number.
bool ParseIdText(const std::wstring& text, long long* id);
