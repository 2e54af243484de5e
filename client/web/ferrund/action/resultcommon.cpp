#include "client/web/ferrund/action/resultcommon.h"

#include <mutex>

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/steppicture.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/data/objectdata.h"

namespace {

enum class Picture { None, Desktop };

// The data object whose failure went out ahead of its action, until any other report.
std::mutex g_aheadLock;
const CObjectData* g_failedAhead = nullptr;

void ForgetFailedAhead() {
  std::lock_guard<std::mutex> hold(g_aheadLock);
  g_failedAhead = nullptr;
}

// Reports a status with the picture the caller's table gives it.
void Report(const std::wstring& stepId, EStepStatus status, Picture picture) {
  ForgetFailedAhead();
  if (!CurrentEdition().reportSteps) return;
  CActionCommon::ReportStepStatus(stepId, status,
                                  picture == Picture::Desktop ? CActionCommon::CaptureEnvImage() : StepPicture());
}

}  // namespace

void CResultCommon::SetObjectResult(CObjectData* data, EStepStatus status) {
  SetObjectResult(data ? data->GetStepID() : std::wstring(), status);
}

void CResultCommon::SetObjectResult(const std::wstring& stepId, EStepStatus status) {
  VL_LOG_ENTER();
  Report(stepId, status,
         status == EStepStatus::Done || status == EStepStatus::Failed ? Picture::Desktop : Picture::None);
}

void CResultCommon::SetObjectFailedAhead(CObjectData* data) {
  SetObjectResult(data, EStepStatus::Failed);
  std::lock_guard<std::mutex> hold(g_aheadLock);
  g_failedAhead = data;
}

void CResultCommon::SetObjectFailed(CObjectData* data) {
  {
    std::lock_guard<std::mutex> hold(g_aheadLock);
    const bool reported = data && data == g_failedAhead;
    g_failedAhead = nullptr;
    if (reported) return;
  }
  SetObjectResult(data, EStepStatus::Failed);
}

void CResultCommon::SetCheckPointResult(CObjectData* data, EStepStatus status) {
  VL_LOG_ENTER();
  Report(data ? data->GetStepID() : std::wstring(), status,
         status == EStepStatus::Passed || status == EStepStatus::Failed ? Picture::Desktop : Picture::None);
}

void CResultCommon::SetStepResult(const std::wstring& stepId, EStepStatus status, const std::wstring& imageFile) {
  if (!CurrentEdition().reportSteps) return DeleteStepPicture(imageFile);
  CActionCommon::ReportStepStatus(stepId, status, SavedPicture(imageFile));
}

void CResultCommon::SetStepResult(const std::wstring& stepId, EStepStatus status, StepPicture picture) {
  if (!CurrentEdition().reportSteps) return;  // the picture is never saved
  CActionCommon::ReportStepStatus(stepId, status, std::move(picture));
}

HRESULT CResultCommon::ActionOutcome(bool succeeded, const wchar_t* source) {
  if (succeeded || CurrentEdition().reportSteps) return S_OK;
  return SetComError(E_FAIL, source, L"the action failed.");
}
