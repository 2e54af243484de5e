// The Internet Explorer checks and outputs: the element's property as the web object
// proxies read it, trimmed, compared or stored; a check may send the run to another node.
#include "client/common/comerror/comerror.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/checkcommon.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/ieelementaction.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/com/smartptr.h"

BOOL CIEElementAction::GetWebElementAttr(IDispatch* element, const std::wstring& property, std::wstring* value) {
  VL_LOG_ENTER();
  IVarnokCom* proxy = CVarnokManager::GetInstance()->GetObject();
  if (!proxy || !element) return FALSE;
  CComBSTR read;
  proxy->GetElementAttr(element, CComBSTR(property.c_str()), &read);
  if (!read) return FALSE;
  *value = read.m_str;
  return TRUE;
}

HRESULT CIEElementAction::CheckExist(CObjectData* data, LONG* result) {
  VL_LOG_ENTER();
  CComPtr<IDispatch> element;
  CFindCommon::FindForChecker(data, &element);
  VL_LOG_INFO(element ? L"succeed to find object for checkexist." : L"faild to find object for checkexist.");
  if (result) *result = element ? -1 : 0;
  return ReportCheckResult(data, element != nullptr);
}

HRESULT CIEElementAction::CheckProperty(CObjectData* data, const std::wstring& property, LONG checkType,
                                        const std::wstring& constant, LONG checkTo, LONG matchType) {
  VL_LOG_ENTER();
  std::wstring expected = constant;
  if (checkType != 0 && !CActionCommon::GetCheckValue(checkType, checkTo, expected))
    return ReportCheckResult(data, false, property);
  expected = CTextUtil::Trim(expected);
  const std::wstring userId = CRunConfig::GetInstance()->GetUserId();
  CComPtr<IDispatch> element;
  CFindCommon::FindForChecker(data, &element);
  if (!element) {
    CActionCommon::SetCheckActureValue(data->GetNodeID(), data->GetStepID(), userId, kCheckNotFoundValue);
    return ReportCheckResult(data, false, property);
  }
  return CheckReadProperty(data, property, expected, matchType, [&](std::wstring* value) {
    if (!GetWebElementAttr(element, property, value)) return FALSE;
    *value = CTextUtil::Trim(*value);
    VL_LOG_INFO(L"CCheckerCommon::CheckProperty:GetWebElementAttr: " + property + L"-" + *value);
    return TRUE;
  });
}

HRESULT CIEElementAction::Output(CObjectData* data, const std::wstring& property, LONG outputType, LONG outputTo) {
  VL_LOG_ENTER();
  CComPtr<IDispatch> element;
  HWND window = nullptr;
  HRESULT hr = CFindCommon::FindObject(data, &element, &window);
  if (!element) return ObjectNotFound(data, hr, L"IEElementAction");
  std::wstring type;
  const bool secret =
      GetWebElementAttr(element, L"type", &type) && EqualsIgnoringCase(CTextUtil::Trim(type), L"password");
  return OutputReadProperty(data, property, outputType, outputTo, secret, [&](std::wstring* value) {
    if (!GetWebElementAttr(element, property, value)) return FALSE;
    *value = CTextUtil::Trim(*value);
    return TRUE;
  });
}
