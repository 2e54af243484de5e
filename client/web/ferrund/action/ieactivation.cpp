// The browser of an Internet Explorer element, and bringing its window forward.
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/user/winuser.h"

HRESULT CActionCommon::GetEleIBrowser(IUnknown* element, IWebBrowser2** browser) {
  VL_LOG_TRACE(L"Entering CActionCommon::GetEleIBrowser");
  *browser = nullptr;
  CComQIPtr<IDispatch> dispatch(element);
  if (!dispatch || !CWebCapture().GetBrowserByWebElement(dispatch, browser) || !*browser) return E_FAIL;
  return S_OK;
}

HRESULT CActionCommon::ActiveWebBrowser(IWebBrowser2* browser, HWND window) {
  VL_LOG_TRACE(L"Entering CActionCommon::ActiveWebBrowser");
  if (!browser) return VlHr(0x80009012u);
  HWND top = window;
  while (HWND parent = GetParent(top)) top = parent;
  if (top) {
    MaximizeWindow(top);
    if (!CSendInput::SetFocusToWnd(top)) VL_LOG_INFO(L"the browser window could not be brought forward.");
  }
  CComBSTR url;
  if (FAILED(browser->get_LocationURL(&url))) {
    VL_LOG_ERROR(L"GetWebBrowserURL Failed.");
    return E_FAIL;
  }
  VL_LOG_DEBUG(L"get webbrowser url " + std::wstring(url ? url : L""));
  return S_OK;
}
