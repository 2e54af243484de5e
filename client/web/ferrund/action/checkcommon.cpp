#include "client/web/ferrund/action/checkcommon.h"

#include "client/common/comerror/comerror.h"
#include "client/common/log/log.h"
#include "client/common/regexcommon/regexcommon.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/data/objectdata.h"

const wchar_t kCheckNotFoundValue[] = L"对象未找到";

HRESULT ReportCheckResult(CObjectData* data, bool passed) {
  CResultCommon::SetCheckPointResult(data, passed ? STEP_CHECK_PASSED : STEP_FAILED);
  std::wstring jump;
  const BOOL known = passed ? CObjectData::GetCheckSuccessJumpInfo(data->GetNodeID(), data->GetStepID(), jump)
                            : CObjectData::GetCheckFailedJumpInfo(data->GetNodeID(), data->GetStepID(), jump);
  if (!known) return S_OK;
  if (jump.empty()) {
    VL_LOG_ERROR(L"the check's jump is empty: the run goes on.");
    return S_OK;
  }
  if (jump == L"-1") return S_OK;
  VL_LOG_INFO(L"you have setting jump point on the checkpoint.");
  return SetComError(E_GOTO_NODE, L"Error", L"GotoNode:" + jump + L":");
}

bool CheckValueMatches(const std::wstring& actual, const std::wstring& expected, LONG matchType) {
  if (matchType == 0) return EqualsIgnoringCase(actual, expected);
  VARIANT_BOOL match = VARIANT_FALSE;
  HRESULT hr = RegexIsMatch(actual, expected, &match);
  if (FAILED(hr)) {
    VL_LOG_ERROR(L"the check's regular expression cannot be used.");
    return false;
  }
  return match == VARIANT_TRUE;
}
