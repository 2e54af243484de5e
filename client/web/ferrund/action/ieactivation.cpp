// The browser of an Internet Explorer element, and bringing its window and tab forward.
#include <vector>

#include "client/common/log/log.h"
#include "client/common/text/stringutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/mshtml/mshtml.h"
#include "platform/user/oleacc.h"
#include "platform/user/winuser.h"

namespace {

// The accessible children of `parent` that are objects; empty when they cannot be read.
std::vector<CComPtr<IAccessible>> AccessibleChildObjects(IAccessible* parent, bool* ok) {
  std::vector<CComPtr<IAccessible>> objects;
  LONG count = 0;
  *ok = SUCCEEDED(parent->get_accChildCount(&count)) && count >= 0;
  if (!*ok || count == 0) return objects;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  LONG obtained = 0;
  *ok = SUCCEEDED(AccessibleChildren(parent, 0, count, children.data(), &obtained));
  for (LONG i = 0; i < obtained; ++i) {
    if (children[i].vt == VT_DISPATCH && children[i].pdispVal) {
      CComQIPtr<IAccessible> object(children[i].pdispVal);
      if (object) objects.push_back(object);
    }
    VariantClear(&children[i]);
  }
  return objects;
}

HWND FindChild(HWND parent, LPCWSTR className, const wchar_t* found) {
  HWND child = parent ? FindWindowEx(parent, nullptr, className, nullptr) : nullptr;
  if (child) VL_LOG_INFO(found);
  return child;
}

}  // namespace

HRESULT CActionCommon::GetEleIBrowser(IUnknown* element, IWebBrowser2** browser) {
  VL_LOG_ENTER();
  *browser = nullptr;
  CComQIPtr<IDispatch> dispatch(element);
  if (!dispatch || !CWebCapture().GetBrowserByWebElement(dispatch, browser) || !*browser) return E_FAIL;
  return S_OK;
}

HRESULT CActionCommon::ActiveWebBrowser(IWebBrowser2* browser, HWND window) {
  VL_LOG_ENTER();
  if (!browser) return VlHr(0x80009012u);
  HWND top = window;
  while (HWND parent = GetParent(top)) top = parent;
  if (top) {
    MaximizeWindow(top);
    if (!CSendInput::SetFocusToWnd(top)) VL_LOG_INFO(L"the browser window could not be brought forward.");
  }
  std::wstring url;
  if (FAILED(GetWebBrowserURL(browser, url))) {
    VL_LOG_ERROR(L"GetWebBrowserURL Failed.");
    return E_FAIL;
  }
  VL_LOG_DEBUG(L"get webbrowser url " + url);
  if (top) SetTabActive(top, url);
  return S_OK;
}

HRESULT CActionCommon::GetWebBrowserURL(IWebBrowser2* browser, std::wstring& url) {
  VL_LOG_ENTER();
  url.clear();
  CComPtr<IDispatch> dispatch;
  HRESULT hr = browser->get_Document(&dispatch);
  CComQIPtr<IHTMLDocument2> document(dispatch);
  if (!document) {
    VL_LOG_ERROR(L"get document from webbrowser faield.error = " + std::to_wstring(hr));
    return E_FAIL;
  }
  CComBSTR address;
  if (SUCCEEDED(document->get_URL(&address)) && address) url = address.m_str;
  return S_OK;
}

int CActionCommon::GetIEVersion() {
  VL_LOG_ENTER();
  return kMshtmlMajorVersion;
}

int CActionCommon::SetTabActive(HWND frame, const std::wstring& url) {
  VL_LOG_ENTER();
  if (FindWindowEx(frame, nullptr, L"Shell DocObject View", nullptr)) return 0;  // a frame without tabs
  const int version = GetIEVersion();
  VL_LOG_INFO(L"Current IE Version :" + std::to_wstring(version));
  HWND bar = FindChild(frame, version > 8 ? L"WorkerW" : L"CommandBarClass", L"succeed to find navigat toolbar .");
  HWND rebar = FindChild(bar, L"ReBarWindow32", L"succeed to find ReBarWindow32 .");
  HWND band = FindChild(rebar, L"TabBandClass", L"succeed to find TabBandClass .");
  HWND row = FindChild(band, L"DirectUIHWND", L"succeed to find DirectUIHWND .");
  if (!row) return -1;
  CComPtr<IAccessible> rowObject;
  if (FAILED(AccessibleObjectFromWindow(row, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&rowObject))) ||
      !rowObject) {
    VL_LOG_ERROR(L"get accessible object from ieframe hwnd faild.");
    return -1;
  }
  bool ok = false;
  const std::vector<CComPtr<IAccessible>> lists = AccessibleChildObjects(rowObject, &ok);
  if (!ok) return -1;
  for (const CComPtr<IAccessible>& list : lists) {
    CComVariant role;
    if (FAILED(list->get_accRole(AccSelf(), &role)) || role.vt != VT_I4 || role.lVal != ROLE_SYSTEM_PAGETABLIST)
      continue;
    const std::vector<CComPtr<IAccessible>> tabs = AccessibleChildObjects(list, &ok);
    if (!ok) continue;
    VL_LOG_INFO(L"Find Tab Count : " + std::to_wstring(tabs.size()));
    for (const CComPtr<IAccessible>& tab : tabs) {
      CComBSTR description;
      if (tab->get_accDescription(AccSelf(), &description) != S_OK || !description) {
        VL_LOG_WARN(L"get tab despcription failed.");
        continue;
      }
      const std::wstring text = description.m_str;
      VL_LOG_INFO(L"the tab despcription print below");
      VL_LOG_INFO(text);
      const size_t lineBreak = text.find(L'\n');
      const std::wstring tabUrl = CTextUtil::Trim(lineBreak == std::wstring::npos ? text : text.substr(lineBreak + 1));
      if (tabUrl.empty()) {
        VL_LOG_WARN(L"the tab description url is null.");
        continue;
      }
      if (tabUrl != url) continue;
      VL_LOG_INFO(L"succeed to find the tab by url.");
      if (FAILED(tab->accDoDefaultAction(AccSelf()))) VL_LOG_WARN(L"the tab could not be selected.");
      return 0;
    }
  }
  return 0;
}
