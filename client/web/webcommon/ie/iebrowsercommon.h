#pragma once
// CIEBrowserCommon: finding, opening, waiting for and closing Internet Explorer browsers.
// Stateless; every browser handed out carries one reference for the caller.
#include <string>
#include <vector>

#include "client/web/webcommon/webcommon.h"

// A tab with a loaded page: its browser and its content window.
struct IEBrowserEntry {
  CComPtr<IWebBrowser2> browser;
  HWND content = nullptr;
};
typedef std::vector<IEBrowserEntry> IEBrowserList;

// Match modes of CIEBrowserCommon::Close.
enum IEMatchMode { kMatchExact = 0, kMatchPartial = 1 };

constexpr HRESULT E_NOT_A_BROWSER = HRESULT(0x8000903D);

class CIEBrowserCommon {
 public:
  // Starts {program, "-nohome", url} (no shell) and waits for its browser: TRUE with the
  // browser; FALSE when the program is missing, does not start, or ends without one.
  BOOL Open(const std::wstring& program, const std::wstring& url, const std::wstring& moduleDir,
            IWebBrowser2** browser);
  void GetBrowserByPID(DWORD pid, IWebBrowser2** browser);
  // Appends an entry per tab with a loaded page (blank and new-tab pages left out).
  void GetCurrentIWebBrowsers(IEBrowserList* list);
  void GetIWebBrowserInterface(HWND content, IWebBrowser2** browser);
  void EnumIEServerWindows(HwndList* windows);
  void GetIWebBrowserHwnd(CComPtr<IWebBrowser2> browser, HWND* content);
  // Waits up to 30 s for "complete"; 0 always (a time-out is logged at WARN).
  LONG WaitDocReady(CComPtr<IHTMLDocument2> document);
  LONG WaitDocReadyTimeout(CComPtr<IHTMLDocument2> document, LONG seconds);
  // The status of the first reading; S_FALSE when the time-out ended the wait.
  HRESULT WaitReadyState(IDispatch* browser, DWORD timeoutMs);
  HRESULT WaitReady(IDispatch* browser, DWORD timeoutMs) { return WaitReadyState(browser, timeoutMs); }
  void WaitDocScriptReady(IHTMLDocument2* document);
  // Quits every listed browser whose title or URL matches; FALSE when a document could
  // not be read (the others are still examined).
  BOOL Close(const std::wstring& property, const std::wstring& expected, LONG mode);
  // Cancels the browsers' JavaScript dialogs, then quits every listed browser.
  BOOL CloseAllBrowsers();
  // Waits until no page refuses a call for a dialog holding it (a cancelled dialog lets its
  // page go a moment later), or `timeoutMs` passed.
  void WaitPagesAnswer(DWORD timeoutMs);
  HWND GetBrowserViewHwnd(IWebBrowser2* browser);
  HWND GetBrowserHwnd(IWebBrowser2* browser);
  void FindWithClassName(HWND parent, const std::wstring& className, HwndList* windows);
  // Quit until the browser is gone (0x800706BA, the normal outcome) or 3 s passed.
  HRESULT Quit(IDispatch* browser);

  // Browser commands: E_NOT_A_BROWSER for an object that is no browser, else the status of
  // the browser's command (logged when it fails). The placement commands act on the
  // browser's frame window and answer S_OK once it is a browser.
  HRESULT MaximizeBrowser(IDispatch* browser);
  HRESULT MinimizeBrowser(IDispatch* browser);
  HRESULT RestoreBrowser(IDispatch* browser);
  HRESULT GoBack(IDispatch* browser);
  HRESULT GoForward(IDispatch* browser);
  // The browser's home and search pages (the blank page on the stand-in).
  HRESULT GoHome(IDispatch* browser);
  HRESULT GoSearch(IDispatch* browser);
  HRESULT Navigate(IDispatch* browser, const std::wstring& url);
  HRESULT Stop(IDispatch* browser);
  // Refresh, then a short wait for the page (the wait's status).
  HRESULT Refresh(IDispatch* browser);
  HRESULT ValidateBrowser(IDispatch* browser);
};

HWND GetBrowserWindowHandle(IWebBrowser2* browser);
bool IsWindowCovered(HWND hwnd);
