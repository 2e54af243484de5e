#pragma once
// The ids of the test flows of a case and of the nodes of a flow, as the service lists them
// (GET_CASE_FLOWS, GET_FLOW_NODES). The ids are appended to the list, never replacing what it
// holds. TRUE when the service listed them (an empty list among them); FALSE when it refused
// (its message is logged), could not be reached, or sent a reply that cannot be read.
#include <string>
#include <vector>

#include "platform/base/types.h"

BOOL GetCaseFlowIds(const std::wstring& caseId, std::vector<std::wstring>& flowIds);
BOOL GetFlowNodeIds(const std::wstring& flowId, std::vector<std::wstring>& nodeIds);
// The project a case (or case folder) belongs to (GET_PROJECT_BY_CASE_ID); FALSE as above, and
// for a reply without the project.
BOOL GetCaseProjectId(const std::wstring& caseId, std::wstring* projectId);
