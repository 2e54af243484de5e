// The Chrome checks and outputs: the element's real state is read through the extension,
// compared or stored as read (trimmed), and a check's result may send the run to another
// flow node (E_GOTO_NODE, "GotoNode:<id>:").
#include "client/common/comerror/comerror.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/regexcommon/regexcommon.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/checkcommon.h"
#include "client/web/ferrund/action/chromeelementaction.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "platform/base/systime.h"

namespace {

// The property as the page holds it now, trimmed; FALSE when it cannot be read.
BOOL ReadProperty(const std::wstring& layers, const std::wstring& property, std::wstring* value) {
  std::wstring read;
  if (!CChromeCommon::QueryElementAttr(CCalvorManager::GetInstance(), layers, property, &read, CheckedReading::Now))
    return FALSE;
  *value = CTextUtil::Trim(read);
  return TRUE;
}

}  // namespace

HRESULT CChromeElementAction::CheckExist(CObjectData* data, LONG* result) {
  VL_LOG_TRACE(L"Entering CChromeElementAction::CheckExist");
  std::wstring layers;
  const bool found = CChromeFindCommon::FindForChecker(data, layers) == 0;
  VL_LOG_INFO(found ? L"succeed to find object for checkexist." : L"faild to find object for checkexist.");
  if (result) *result = found ? -1 : 0;
  return ReportCheckResult(data, found);
}

HRESULT CChromeElementAction::CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                                            const std::wstring& constant, LONG checkTo, LONG matchType) {
  VL_LOG_TRACE(L"Entering CChromeElementAction::CheckProperty");
  std::wstring expected = constant;
  if (checkType != 0 && !CActionCommon::GetCheckValue(checkType, checkTo, expected))
    return ReportCheckResult(data, false);
  expected = CTextUtil::Trim(expected);
  VL_LOG_INFO(L"Property:" + property);
  VL_LOG_INFO(L"ExpectValue:" + expected);
  const std::wstring userId = CRunConfig::GetInstance()->GetUserId();
  std::wstring layers;
  if (CChromeFindCommon::FindForChecker(data, layers) != 0) {
    VL_LOG_INFO(L"faild to find object for checkexist.");
    CActionCommon::SetCheckActureValue(data->GetNodeID(), data->GetStepID(), userId, kCheckNotFoundValue);
    return ReportCheckResult(data, false);
  }
  const DWORD start = GetTickCount();
  std::wstring actual;
  bool read = false;
  bool matched = false;
  for (;;) {
    read = ReadProperty(layers, property, &actual) != FALSE;
    if (read) {
      VL_LOG_INFO(L"ActureValue:" + actual);
      matched = CheckValueMatches(actual, expected, matchType);
    }
    // An empty value may still be on its way; a different one is the answer, and a read
    // that failed fails the check.
    if (!read || matched || !actual.empty() || GetTickCount() - start > 15000) break;
    Sleep(500);
  }
  if (read) CActionCommon::SetCheckActureValue(data->GetNodeID(), data->GetStepID(), userId, actual);
  VL_LOG_INFO(matched ? L"match success" : L"match faild.");
  return ReportCheckResult(data, matched);
}

HRESULT CChromeElementAction::Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) {
  VL_LOG_TRACE(L"Entering CChromeElementAction::Output");
  std::wstring layers;
  HRESULT hr = CChromeFindCommon::FindObject(data, layers, 1);
  if (layers.empty()) return ChromeObjectNotFound(data, hr);
  const DWORD start = GetTickCount();
  std::wstring value;
  bool read = false;
  for (;;) {
    read = ReadProperty(layers, property, &value) != FALSE;
    if (!read || !value.empty() || GetTickCount() - start > 30000) break;
    Sleep(100);
  }
  if (!read) {
    VL_LOG_ERROR(L"the value of element property(" + property + L") cannot be read.");
    CResultCommon::SetObjectResult(data, STEP_FAILED);
    return S_OK;
  }
  VL_LOG_INFO(L"the value of element property(" + property + L") is " + value + L".");
  if (outputTo > 0 && !CActionCommon::SetOutputValue(static_cast<int>(outputType), static_cast<int>(outputTo), value)) {
    CResultCommon::SetObjectResult(data, STEP_FAILED);
    return S_OK;
  }
  CResultCommon::SetObjectResult(data, STEP_DONE);
  return S_OK;
}
