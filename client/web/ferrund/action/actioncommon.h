#pragma once
// CActionCommon: the service look-ups of the action layer that the test objects use: step
// ids and the run-time values of inputs and closes. Each returns TRUE when the service
// answered with code 0; FALSE (logged once, here) for a refusal, no reply or an unreadable
// one, with the output left as it was.
#include <string>

#include "platform/base/types.h"

class CActionCommon {
 public:
  // GET_STEP_ID: the step of `objectName` (sent URL-encoded) in the module.
  static BOOL GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring& stepId);
  // GET_STEP_ID_BY_NAME: the step called `name` in the module.
  static BOOL GetStepIDByName(const std::wstring& moduleId, const std::wstring& name, std::wstring& stepId);
  // GET_INPUT_VALUE for an input type and source.
  static BOOL GetInputValue(int inputType, int inputFrom, std::wstring& value);
  // GET_CLOSE_VALUE for a close type and source.
  static BOOL GetCloseValue(int closeType, int closeFrom, std::wstring& value);
};
