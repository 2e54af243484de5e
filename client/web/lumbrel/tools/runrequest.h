#pragma once
// What vl-run-case asks and reads: the run request of one case with all its flows and
// nodes, and the step results of a finished report.
#include <string>
#include <vector>

#include "platform/base/types.h"

// The run request of case `caseId` with every flow of the case and every node of each flow,
// in the service's order. FALSE with the reason when the service does not answer.
BOOL BuildCaseRunRequest(const std::wstring& projectId, const std::wstring& runId, const std::wstring& userId,
                         const std::wstring& caseId, std::string* request, std::string* error);

struct ReportStep {
  std::string node;  // "<node id> <module name>"
  std::string step;  // the step's display text
  int status = -1;   // 0 running, 1 done, 2 check passed, 3 failed, -1 not played
};

// The steps of the report's JSON form in report order; FALSE when it does not parse.
BOOL ReadReportSteps(const std::string& reportJson, std::vector<ReportStep>* steps);
// A step counts as passed with status 1 or 2.
inline bool StepPassed(const ReportStep& step) { return step.status == 1 || step.status == 2; }
const char* StepStatusName(int status);
