#include "client/web/ferrund/diagnosis/ieverify.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/find/findcommon.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/mshtml/mshtml.h"

IEVerifyResult VerifyIEObject(const std::wstring& xml, const std::wstring& className, IDispatch* picked) {
  VL_LOG_ENTER_AS(L"CPropertyPageStrategy::VerifyObject");
  CComQIPtr<IHTMLElement> element(picked);
  if (!element) {
    VL_LOG_ERROR(L"Get IHTMLElement Failed.");
    return IEVerifyResult::kNothingFound;
  }
  CComPtr<IDispatch> dispatch;
  element->get_document(&dispatch);
  CComQIPtr<IHTMLDocument2> document(dispatch);
  if (!document) {
    VL_LOG_ERROR(L"get_document failed");
    return IEVerifyResult::kNothingFound;
  }
  const int displayedOnly = CActionCommon::IsDisplayed(element, false) ? 1 : 0;
  CComPtr<IDispatch> found;
  if (FAILED(CFindCommon::VerifyObject(xml, className, document, displayedOnly, &found)) || !found) {
    VL_LOG_ERROR(L"VerifyObject Failed.");
    return IEVerifyResult::kNothingFound;
  }
  return CWebCommon().IsDispatchEqual(found, picked) ? IEVerifyResult::kSameElement : IEVerifyResult::kOtherElement;
}
