#pragma once
// The flow data tables of the case being played (data-driven runs), as the service keeps
// them. Each call is one request; FALSE with the logged cause in `why` when the service
// did not answer with code 0.
#include <string>

#include "platform/base/types.h"

struct CaseFlow {
  int id = 0;
  std::wstring name;
};

// The first flow of the node's case whose name equals `name` (A-Z in any case); `found`
// FALSE when there is none (or its id is 0).
BOOL FindCaseFlow(const std::wstring& nodeId, const std::wstring& name, CaseFlow* flow, BOOL* found, std::wstring* why);
// The value of the first row whose key equals `key` (A-Z in any case); empty when none has it.
BOOL ReadFlowValue(int flowId, const std::wstring& key, std::wstring* value, std::wstring* why);
BOOL WriteFlowValue(int flowId, const std::wstring& key, const std::wstring& value, std::wstring* why);
