#pragma once
// What the test-object packages post to the runner's window while a script plays: a step's
// running status (the step id and an EStepStatus) and the start of the script. The numbers
// are the wire's: the packages post them, the running dialog draws them and the service
// stores the status as the step's runtime_status.
#define WM_SET_RUNNING_STATUS 1267  // wParam the step id, lParam its EStepStatus
#define WM_SCRIPT_RUNNING 1282      // the script has started

// A step's running status.
enum class EStepStatus : int {
  Started = 0,  // the step plays (the running frame)
  Done = 1,     // the step ended (the check mark)
  Passed = 2,   // its check passed; in the desktop package, a property was read (the check mark)
  Failed = 3,   // the step or its check failed; in the desktop package, its object was not found (the cross)
};

// The status a number from the wire or a report stands for; false for a number that is none.
inline bool ReadStepStatus(long long number, EStepStatus* status) {
  if (number < static_cast<long long>(EStepStatus::Started) || number > static_cast<long long>(EStepStatus::Failed))
    return false;
  *status = static_cast<EStepStatus>(number);
  return true;
}

// A step that ended well: done, or its check passed (what a report counts as passed).
inline bool StepStatusPassed(EStepStatus status) {
  return status == EStepStatus::Done || status == EStepStatus::Passed;
}
