#pragma once
// What vl-run-case asks and reads: the run request of one case with all its flows and
// nodes, and the step results of a finished report.
#include <string>
#include <vector>

#include "client/common/stepaction/runningstatus.h"
#include "platform/base/types.h"

// The run request of case `caseId` with every flow of the case and every node of each flow,
// in the service's order. FALSE with the reason when the service does not answer.
BOOL BuildCaseRunRequest(const std::wstring& projectId, const std::wstring& runId, const std::wstring& userId,
                         const std::wstring& caseId, std::string* request, std::string* error);

struct ReportStep {
  std::string node;  // "<node id> <module name>"
  std::string step;  // the step's display text
  int status = -1;   // an EStepStatus as its number; -1 not played
};

// The steps of the report's JSON form in report order; FALSE when it does not parse.
BOOL ReadReportSteps(const std::string& reportJson, std::vector<ReportStep>* steps);
// A step counts as passed when done or its check passed.
inline bool StepPassed(const ReportStep& step) {
  EStepStatus status;
  return ReadStepStatus(step.status, &status) && StepStatusPassed(status);
}
const char* StepStatusName(int status);
