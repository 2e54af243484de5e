#pragma once
// The run request: the one JSON text that names what a run plays (project, run, user, a
// request id, the browser for runs started inside the IDE, and the cases with their flows and
// nodes in playing order). Whoever starts a run builds it here and hands it to the main frame.
#include <string>
#include <vector>

#include "platform/base/types.h"
#include "platform/ui/msgbox.h"

struct SFlowRun {
  std::wstring flowId;
  std::vector<std::wstring> nodeIds;  // in playing order; may be empty
};

struct SCaseRun {
  std::wstring caseId;
  std::vector<SFlowRun> flows;
};

// A new request id: the local time to the millisecond and five digits of a random number
// seeded once per process, 22 digits. Never the same twice in one process.
std::wstring NewRequestId();

// The request text (UTF-8). Case, flow and node ids are JSON numbers (their leading
// decimal digits), the others strings; `browser` null leaves the "env" member out.
std::string BuildRunRequest(const std::wstring& projectId, const std::wstring& runId, const std::wstring& userId,
                            const std::wstring& requestId, const std::wstring* browser,
                            const std::vector<SCaseRun>& cases);

// Boxes of a run that cannot start, in the language library (their "%s" takes `value`).
enum : UINT {
  kCaseFlowsUnreadable = 27003,
  kFlowNotInCase = 27004,
  kFlowNodesUnreadable = 27005,
  kNodeNotInFlow = 27006,
  kNamedFlowNodesUnreadable = 27007,
  kIdNotANumber = 27008,
  kRunNotHandedOver = 27009,
};
void ShowRunWarning(UINT textId, const std::wstring& value = std::wstring(), UINT icon = MB_ICONWARNING);

// A decimal id: digits only, at least one.
bool IsDecimalId(const std::wstring& id);

// The request of a run started inside the IDE: a new request id (also the run id) and the
// browser of the settings. Empty, after a box naming it, when an id is no decimal number.
std::wstring BuildIdeRunRequest(const std::wstring& projectId, const std::wstring& userId, const SCaseRun& run);

// The case with all its flows and all their nodes, in the service's order (GET_CASE_FLOWS,
// GET_FLOW_NODES). FALSE when a request failed (the failure is logged where it happened).
BOOL CollectCaseRun(const std::wstring& caseId, SCaseRun* run);
