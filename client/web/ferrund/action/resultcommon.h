#pragma once
// CResultCommon: the step reporter's entry points. A step's status goes to the runner's
// window (WM_SET_RUNNING_STATUS, the step id and the status) and to the service
// (UPDATE_NODE_STEP_STATUS) with a picture where the status calls for one
// (CActionCommon::ReportStepStatus).
#include <string>

#include "client/common/stepaction/runningstatus.h"
#include "client/web/ferrund/action/steppicture.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CObjectData;

class CResultCommon {
 public:
  // The status of the data object's step; done and failed go with a desktop picture.
  static void SetObjectResult(CObjectData* data, EStepStatus status);
  static void SetObjectResult(const std::wstring& stepId, EStepStatus status);
  // The data object's step failed, reported ahead of its action (a diagnosis that ends
  // without a repair): the action's own report for the same object, next, is left out.
  static void SetObjectFailedAhead(CObjectData* data);
  // An action that could not find its element: its step failed, unless reported ahead.
  static void SetObjectFailed(CObjectData* data);
  // A check's result; passed and failed go with a desktop picture.
  static void SetCheckPointResult(CObjectData* data, EStepStatus status);
  // The status of a step known by its id with the caller's picture file (none when empty),
  // which the report deletes once it has sent it.
  static void SetStepResult(const std::wstring& stepId, EStepStatus status, const std::wstring& imageFile = L"");
  // The same with a picture that is saved when the report goes out.
  static void SetStepResult(const std::wstring& stepId, EStepStatus status, StepPicture picture);
  // What an action that ran answers its script. A failed one is in its step's report and
  // the runner judges it there; an edition without step reports raises the failure instead.
  static HRESULT ActionOutcome(bool succeeded, const wchar_t* source);
};
