#include "rpa/web/varnok/proxies/webbrowserproxy.h"

#include <functional>

#include "client/common/log/log.h"
#include "client/common/text/textutil.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"
#include "platform/com/variant.h"
#include "platform/mshtml/mshtml.h"
#include "platform/user/winuser.h"
#include "rpa/web/varnok/proxies/description.h"

namespace {

constexpr DWORD kDocumentWaitMs = 6000;
constexpr DWORD kDocumentPollMs = 300;

// The browser's document, waiting up to six seconds for one to appear.
CComPtr<IHTMLDocument2> WaitDocument(IWebBrowser2* browser) {
  DWORD start = GetTickCount();
  for (;;) {
    CComPtr<IDispatch> document;
    if (SUCCEEDED(browser->get_Document(&document)) && document) {
      CComPtr<IHTMLDocument2> html;
      document->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&html));
      return html;
    }
    if (GetTickCount() - start >= kDocumentWaitMs) return nullptr;
    Sleep(kDocumentPollMs);
  }
}

std::wstring DocumentText(IWebBrowser2* browser, HRESULT (IHTMLDocument2::*read)(BSTR*)) {
  CComPtr<IHTMLDocument2> document = WaitDocument(browser);
  if (!document) return L"";
  CComBSTR text;
  ((*document).*read)(&text);
  return CleanAttrValue(text.View());
}

// One side of the browser's top-level window rectangle; "not realize" when unreadable.
std::wstring WindowMeasure(IWebBrowser2* browser, const std::function<LONG(const RECT&)>& measure) {
  SHANDLE_PTR handle = 0;
  RECT rect = {};
  if (FAILED(browser->get_HWND(&handle)) || !handle || !GetWindowRect(reinterpret_cast<HWND>(handle), &rect)) {
    VL_LOG_ERROR("the browser's window rectangle is unreadable");
    return kNotRealize;
  }
  return std::to_wstring(measure(rect));
}

// The navigator's appVersion mapped to "IE n.0"; "not realize" for any other browser.
std::wstring ApplicationVersion(IWebBrowser2* browser) {
  CComPtr<IDispatch> document;
  CComPtr<IHTMLDocument2> html;
  CComPtr<IHTMLWindow2> window;
  if (FAILED(browser->get_Document(&document)) || !document ||
      FAILED(document->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&html))) ||
      FAILED(html->get_parentWindow(&window)) || !window)
    return kNotRealize;
  CComVariant navigator, version;
  if (FAILED(InvokeByName(window, L"navigator", DISPATCH_PROPERTYGET, nullptr, 0, &navigator)) ||
      navigator.vt != VT_DISPATCH || !navigator.pdispVal ||
      FAILED(InvokeByName(navigator.pdispVal, L"appVersion", DISPATCH_PROPERTYGET, nullptr, 0, &version)) ||
      version.vt != VT_BSTR)
    return kNotRealize;
  std::wstring text(BstrView(version.bstrVal));
  VL_LOG_INFO(L"appVersion " + text);
  for (const wchar_t* major : {L"7", L"8", L"9", L"10", L"11", L"12"})
    if (text.find(std::wstring(L"MSIE ") + major + L".") != std::wstring::npos)
      return std::wstring(L"IE ") + major + L".0";
  return kNotRealize;
}

// Major.minor of the browser the stand-in drives, "0.0" when unreadable.
std::wstring EngineVersion(IWebBrowser2* browser) {
  CComBSTR version;
  if (FAILED(browser->get_EngineVersion(&version))) return L"0.0";
  std::wstring text = version.ToWide();
  size_t major_end = text.find(L'.');
  size_t minor_end = major_end == std::wstring::npos ? major_end : text.find(L'.', major_end + 1);
  std::wstring major_minor = text.substr(0, minor_end);
  return major_end == std::wstring::npos || major_minor.empty() ? L"0.0" : CleanAttrValue(major_minor);
}

// "yes" when the browser says the bar is shown, else "no".
std::wstring BarAnswer(IWebBrowser2* browser, HRESULT (STDMETHODCALLTYPE IWebBrowser2::*get)(VARIANT_BOOL*)) {
  VARIANT_BOOL shown = VARIANT_FALSE;
  return SUCCEEDED((browser->*get)(&shown)) && shown ? L"yes" : L"no";
}

}  // namespace

std::wstring CWebBrowserProxy::GetAttr(IWebBrowser2* browser, const std::wstring& name) {
  if (!browser) return kNotRealize;
  auto is = [&name](const wchar_t* known) { return EqualsIgnoringCase(name, known); };
  if (is(L"abs_x")) return WindowMeasure(browser, [](const RECT& r) { return r.left; });
  if (is(L"abs_y")) return WindowMeasure(browser, [](const RECT& r) { return r.top; });
  if (is(L"application version")) return ApplicationVersion(browser);
  if (is(L"HasMenuBar")) return BarAnswer(browser, &IWebBrowser2::get_MenuBar);
  if (is(L"HasStatusBar")) return BarAnswer(browser, &IWebBrowser2::get_StatusBar);
  if (is(L"HasToolbar")) {
    int shown = 0;
    return SUCCEEDED(browser->get_ToolBar(&shown)) && shown != 0 ? L"yes" : L"no";
  }
  if (is(L"height")) return WindowMeasure(browser, [](const RECT& r) { return r.bottom - r.top; });
  if (is(L"title")) return DocumentText(browser, &IHTMLDocument2::get_title);
  if (is(L"url")) return DocumentText(browser, &IHTMLDocument2::get_URL);
  if (is(L"version")) return EngineVersion(browser);
  if (is(L"width")) return WindowMeasure(browser, [](const RECT& r) { return r.right - r.left; });
  return kNotRealize;
}

HRESULT CWebBrowserProxy::ToXml(IWebBrowser2* browser, const std::wstring& templ, std::wstring* xml) {
  return FillDescription(
      templ, L"Browser", [browser](const std::wstring& name) { return GetAttr(browser, name); }, xml);
}

std::wstring CWebBrowserProxy::GetName(IWebBrowser2* browser) {
  return DisplayName(
      GetAttr(browser, L"title"), [browser](const std::wstring& name) { return GetAttr(browser, name); }, L"url");
}
