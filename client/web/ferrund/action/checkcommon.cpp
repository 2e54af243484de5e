#include "client/web/ferrund/action/checkcommon.h"

#include "client/common/comerror/comerror.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/regexcommon/regexcommon.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/data/objectdata.h"
#include "platform/base/systime.h"

const wchar_t kCheckNotFoundValue[] = L"对象未找到";

HRESULT ReportCheckResult(CObjectData* data, bool passed, const std::wstring& property) {
  if (!CurrentEdition().reportSteps) {
    if (passed) return S_OK;
    VL_LOG_ERROR(L"the check failed: " + property);
    return SetComError(E_FAIL, property.empty() ? std::wstring(L"Check") : property, L"CheckFailed");
  }
  CResultCommon::SetCheckPointResult(data, passed ? EStepStatus::Passed : EStepStatus::Failed);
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

HRESULT CheckReadProperty(CObjectData* data, const std::wstring& property, const std::wstring& expected, LONG matchType,
                          const PropertyReader& read) {
  const DWORD start = GetTickCount();
  std::wstring actual;
  bool readable = false;
  bool matched = false;
  for (;;) {
    readable = read(&actual) != FALSE;
    if (readable) {
      VL_LOG_INFO(L"ActureValue:" + actual);
      matched = CheckValueMatches(actual, expected, matchType);
    }
    // An empty value may still be on its way; a different one is the answer, and a read
    // that failed fails the check.
    if (!readable || matched || !actual.empty() || GetTickCount() - start > 15000) break;
    Sleep(500);
  }
  if (readable)
    CActionCommon::SetCheckActureValue(data->GetNodeID(), data->GetStepID(), CRunConfig::GetInstance()->GetUserId(),
                                       actual);
  VL_LOG_INFO(matched ? L"match success" : L"match faild.");
  return ReportCheckResult(data, matched, property);
}

HRESULT OutputReadProperty(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo, bool secret,
                           const PropertyReader& read) {
  const DWORD start = GetTickCount();
  std::wstring value;
  bool readable = false;
  for (;;) {
    readable = read(&value) != FALSE;
    if (!readable || !value.empty() || GetTickCount() - start > 30000) break;
    Sleep(100);
  }
  if (!readable) {
    VL_LOG_ERROR(L"the value of element property(" + property + L") cannot be read.");
    CResultCommon::SetObjectResult(data, EStepStatus::Failed);
    return S_OK;
  }
  VL_LOG_INFO(L"the value of element property(" + property + L") is " + (secret ? L"******" : value) + L".");
  if (outputTo > 0 && !CActionCommon::SetOutputValue(static_cast<int>(outputType), static_cast<int>(outputTo), value)) {
    CResultCommon::SetObjectResult(data, EStepStatus::Failed);
    return S_OK;
  }
  CResultCommon::SetObjectResult(data, EStepStatus::Done);
  return S_OK;
}
