#include "client/web/webcommon/webcommon.h"

#include <cstdio>

#include "client/common/log/log.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/user/winuser.h"

namespace {

constexpr UINT kLookupTimeoutMs = 1000;

BOOL FirstServer(HWND hwnd, LPARAM found) {
  if (WindowClassName(hwnd) != L"Internet Explorer_Server") return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}

}  // namespace

std::wstring WindowClassName(HWND hwnd, int max) {
  std::wstring name(size_t(max) + 1, L'\0');
  int n = GetClassName(hwnd, &name[0], max + 1);
  name.resize(n > 0 ? size_t(n) : 0);
  return name;
}

std::string HexText(unsigned long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%lx", value);
  return text;
}

void CWebCommon::FindWithClassNameIntoVector(HWND parent, const std::wstring& className, HwndList* windows) {
  VL_LOG_ENTER();
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (WindowClassName(child) == className) windows->push_back(child);
    FindWithClassNameIntoVector(child, className, windows);
  }
}

IWebBrowser2* CWebCommon::GetIWebBrowserInterface(HWND content) {
  VL_LOG_ENTER();
  DWORD_PTR token = 0;
  SendMessageTimeout(content, RegisterWindowMessage(L"WM_HTML_GETOBJECT"), 0, 0, SMTO_BLOCK, 5000, &token);
  CComPtr<IServiceProvider> services;
  if (FAILED(ObjectFromLresult(LRESULT(token), IID_OF(IServiceProvider), 0, reinterpret_cast<void**>(&services)))) {
    return nullptr;
  }
  IWebBrowser2* browser = nullptr;
  services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser));
  return browser;
}

HRESULT CWebCommon::GetIWebBrowserInterface(HWND content, IWebBrowser2** browser) {
  VL_LOG_ENTER();
  DWORD_PTR token = DWORD_PTR(-1);
  SendMessageTimeout(content, RegisterWindowMessage(L"WM_HTML_GETOBJECT"), 0, 0, SMTO_ABORTIFHUNG, kLookupTimeoutMs,
                     &token);
  CComPtr<IServiceProvider> services;
  HRESULT hr = ObjectFromLresult(LRESULT(token), IID_OF(IServiceProvider), 0, reinterpret_cast<void**>(&services));
  if (FAILED(hr)) {
    std::wstring text;
    FormatHResultMessage(hr, &text);
    VL_LOG_ERROR("pfObjectFromLresult Failed. " + WideToUtf8(text) + "(" + HexText(ULONG(hr)) + ")");
    return hr;
  }
  return services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(browser));
}

HWND CWebCommon::GetIEServerWndHwnd(HWND window) {
  VL_LOG_ENTER();
  HWND found = nullptr;
  EnumChildWindows(window, FirstServer, reinterpret_cast<LPARAM>(&found));
  return found;
}

HRESULT CWebCommon::GetTopDocument(IHTMLElement* element, IHTMLDocument2** document) {
  VL_LOG_ENTER();
  CComPtr<IDispatch> dispatch;
  HRESULT hr = element ? element->get_document(&dispatch) : E_POINTER;
  if (FAILED(hr) || !dispatch) {
    VL_LOG_ERROR("get_document failed hr =" + HexText(ULONG(hr)));
    return E_FAIL;
  }
  CComPtr<IHTMLDocument2> own;
  if (FAILED(dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&own)))) {
    VL_LOG_ERROR("query interface failed");
    return E_FAIL;
  }
  CComPtr<IHTMLWindow2> window;
  if (FAILED(own->get_parentWindow(&window)) || !window) {
    VL_LOG_ERROR("get_parentWindow failed");
    return E_FAIL;
  }
  // Climb to the window that is its own parent; a climb that stops below it fails.
  for (;;) {
    CComPtr<IHTMLWindow2> parent;
    hr = window->get_parent(&parent);
    if (FAILED(hr) || !parent) {
      VL_LOG_ERROR("get_parent failed hr = " + HexText(ULONG(hr)));
      return E_FAIL;
    }
    if (parent.p == window.p) break;
    window = parent;
  }
  CComPtr<IServiceProvider> services;
  if (FAILED(window->QueryInterface(IID_OF(IServiceProvider), reinterpret_cast<void**>(&services)))) {
    VL_LOG_ERROR("query IServiceProvider failed");
    return E_FAIL;
  }
  CComPtr<IWebBrowser2> browser;
  hr = services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser));
  if (FAILED(hr)) {
    VL_LOG_ERROR("QueryService Faild. hr = " + HexText(ULONG(hr)));
    return E_FAIL;
  }
  CComPtr<IDispatch> top;
  hr = browser->get_Document(&top);
  if (FAILED(hr) || !top) {
    VL_LOG_ERROR("QueryService Faild. hr = " + HexText(ULONG(hr)));
    return E_FAIL;
  }
  if (FAILED(top->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(document)))) {
    VL_LOG_ERROR("query interface failed");
    return E_FAIL;
  }
  return S_OK;
}

LONG CWebCommon::GetIWebBrowserByHwnd(HWND frame, IWebBrowser2** browser) {
  VL_LOG_ENTER();
  CComPtr<IShellWindows> shell;
  HRESULT hr = VlCreateShellWindows(&shell);
  if (FAILED(hr)) {
    VL_LOG_ERROR("IShellWindows create instance failed:" + HexText(ULONG(hr)));
    return -1;
  }
  LONG count = 0;
  shell->get_Count(&count);
  if (count == 0) {
    VL_LOG_ERROR("IShellWindows instances number is 0");
    return -1;
  }
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    if (FAILED(shell->Item(CComVariant(i), &item)) || !item) continue;
    CComPtr<IWebBrowser2> candidate;
    if (FAILED(item->QueryInterface(IID_OF(IWebBrowser2), reinterpret_cast<void**>(&candidate)))) continue;
    SHANDLE_PTR hwnd = 0;
    if (SUCCEEDED(candidate->get_HWND(&hwnd)) && LongToHwnd(LONG(hwnd)) == frame) {
      *browser = candidate.Detach();
      return 0;
    }
  }
  // Nothing matched: a failure, whatever the lookups answered.
  return E_FAIL;
}

bool CWebCommon::IsDispatchEqual(IUnknown* first, IUnknown* second) {
  VL_LOG_ENTER();
  if (!first || !second) return !first && !second;
  if (first == second) return true;
  CComPtr<IUnknown> a, b;
  first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  if (a && a == b) return true;
  CComPtr<IObjectIdentity> identity;
  return SUCCEEDED(first->QueryInterface(IID_OF(IObjectIdentity), reinterpret_cast<void**>(&identity))) &&
         identity->IsEqualObject(second) == S_OK;
}

LONG CWebCommon::GetCurrentIWebBrowsers(BrowserList* browsers) {
  VL_LOG_ENTER();
  for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
    if (ToLowerWide(WindowClassName(top)) == L"ieframe") GetCurrentIWebBrowsers(top, browsers);
  }
  return 0;
}

LONG CWebCommon::GetCurrentIWebBrowsers(HWND top, BrowserList* browsers) {
  HwndList contents;
  FindWithClassNameIntoVector(top, L"Internet Explorer_Server", &contents);
  for (HWND content : contents) {
    CComPtr<IWebBrowser2> browser;
    browser.Attach(GetIWebBrowserInterface(content));
    if (browser) browsers->push_back(browser);
  }
  return 0;
}

std::wstring CWebCommon::GetModuleDir() { return Utf8ToWide(ThisModuleFolder()); }

void ResetIEZoom(IWebBrowser2* browser) {
  if (!browser) return;
  CComVariant zoom;
  browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, nullptr, &zoom);
  if (!(zoom.vt == VT_I4 && zoom.lVal == 100)) {
    CComVariant hundred(100);
    browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DODEFAULT, &hundred, nullptr);
  }
  browser->Release();
}

void MaximizeWindow(HWND hwnd) {
  if (!IsZoomed(hwnd)) ShowWindow(hwnd, SW_MAXIMIZE);
}
