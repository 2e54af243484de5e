// The Chrome checks and outputs: the element's real state is read through the extension,
// compared or stored as read (trimmed), and a check's result may send the run to another
// flow node (E_GOTO_NODE, "GotoNode:<id>:").
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/checkcommon.h"
#include "client/web/ferrund/action/chromeelementaction.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/chromefind.h"
#include "client/web/webcommon/chrome/chromecommon.h"

namespace {

// The property as the page holds it now, trimmed; FALSE when it cannot be read.
BOOL ReadProperty(IBridgeChannel* channel, const std::wstring& layers, const std::wstring& property,
                  std::wstring* value) {
  std::wstring read;
  if (!CChromeCommon::QueryElementAttr(channel, layers, property, &read, CheckedReading::Now)) return FALSE;
  *value = CTextUtil::Trim(read);
  return TRUE;
}

}  // namespace

HRESULT CChromeElementAction::CheckExist(CObjectData* data, LONG* result) {
  VL_LOG_ENTER();
  std::wstring layers;
  const bool found = CChromeFindCommon::FindForChecker(m_channel, data, layers) == 0;
  VL_LOG_INFO(found ? L"succeed to find object for checkexist." : L"faild to find object for checkexist.");
  if (result) *result = found ? -1 : 0;
  return ReportCheckResult(data, found);
}

HRESULT CChromeElementAction::CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                                            const std::wstring& constant, LONG checkTo, LONG matchType) {
  VL_LOG_ENTER();
  std::wstring expected = constant;
  if (checkType != 0 && !CActionCommon::GetCheckValue(checkType, checkTo, expected))
    return ReportCheckResult(data, false, property);
  expected = CTextUtil::Trim(expected);
  VL_LOG_INFO(L"Property:" + property);
  VL_LOG_INFO(L"ExpectValue:" + expected);
  const std::wstring userId = CRunConfig::GetInstance()->GetUserId();
  std::wstring layers;
  if (CChromeFindCommon::FindForChecker(m_channel, data, layers) != 0) {
    VL_LOG_INFO(L"faild to find object for checkexist.");
    CActionCommon::SetCheckActureValue(data->GetNodeID(), data->GetStepID(), userId, kCheckNotFoundValue);
    return ReportCheckResult(data, false, property);
  }
  return CheckReadProperty(data, property, expected, matchType,
                           [&](std::wstring* value) { return ReadProperty(m_channel, layers, property, value); });
}

HRESULT CChromeElementAction::Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) {
  VL_LOG_ENTER();
  std::wstring layers;
  HRESULT hr = CChromeFindCommon::FindObject(m_channel, data, layers, 1);
  if (layers.empty()) return ChromeObjectNotFound(data, hr);
  std::wstring type;
  const bool secret = ReadProperty(m_channel, layers, L"type", &type) && EqualsIgnoringCase(type, L"password");
  return OutputReadProperty(data, property, outputType, outputTo, secret,
                            [&](std::wstring* value) { return ReadProperty(m_channel, layers, property, value); });
}
