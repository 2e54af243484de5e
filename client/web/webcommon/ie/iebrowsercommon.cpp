#include "client/web/webcommon/ie/iebrowsercommon.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "client/common/file/fileutil.h"
#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/com/errorinfo.h"
#include "platform/user/winuser.h"

extern char** environ;

namespace {

constexpr DWORD kOpenBoundMs = 600000;
constexpr DWORD kDocReadyBoundMs = 30000;
constexpr UINT kIdCancel = 2;

std::string CodeText(HRESULT hr) {
  std::wstring text;
  FormatHResultMessage(hr, &text);
  return text.empty() ? "error " + HexText(ULONG(hr)) : WideToUtf8(text);
}

// Counts the dialogs it cancels in *lParam.
BOOL CancelModalDialog(HWND hwnd, LPARAM lParam) {
  if (WindowClassName(hwnd) == L"#32770" && WindowClassName(GetParent(hwnd)) == L"Alternate Modal Top Most") {
    PostMessage(hwnd, WM_COMMAND, kIdCancel, 0);
    ++*reinterpret_cast<int*>(lParam);
  }
  return TRUE;
}

// The document of a browser, or null.
CComPtr<IHTMLDocument2> DocumentOf(IWebBrowser2* browser) {
  CComPtr<IDispatch> dispatch;
  CComPtr<IHTMLDocument2> document;
  if (SUCCEEDED(browser->get_Document(&dispatch)) && dispatch) {
    dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(&document));
  }
  return document;
}

bool RectsTouch(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

BOOL CIEBrowserCommon::Open(const std::wstring& program, const std::wstring& url, const std::wstring&,
                            IWebBrowser2** browser) {
  VL_LOG_ENTER();
  if (!CFileUtil::IsFileExist(program)) {
    VL_LOG_ERROR(L"Browser file is not exist ：" + program);
    return FALSE;
  }
  std::vector<std::string> args = {WideToUtf8(program), "-nohome", WideToUtf8(url)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    VL_LOG_ERROR(std::string(std::strerror(error)));
    return FALSE;
  }
  const ULONGLONG start = GetTickCount64();
  CComPtr<IWebBrowser2> found;
  bool ended = false;
  while (!found && GetTickCount64() - start < kOpenBoundMs) {
    GetBrowserByPID(DWORD(pid), &found);
    if (found) break;
    // A launcher that ended will never show a browser.
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      ended = true;
      VL_LOG_ERROR("the browser program ended without a browser");
      break;
    }
    Sleep(200);
  }
  if (!ended) std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  *browser = found.Detach();
  return *browser ? TRUE : FALSE;
}

void CIEBrowserCommon::GetBrowserByPID(DWORD pid, IWebBrowser2** browser) {
  VL_LOG_ENTER();
  HWND desktop = GetDesktopWindow();
  if (!desktop) {
    VL_LOG_ERROR("GetDesktopWindow Failed.");
    return;
  }
  for (HWND top = GetWindow(desktop, GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(top, &owner);
    if (owner != pid || ToLowerWide(WindowClassName(top)) != L"ieframe") continue;
    CWebCommon web;
    HwndList contents;
    web.FindWithClassNameIntoVector(top, L"Internet Explorer_Server", &contents);
    for (HWND content : contents) {
      if ((*browser = web.GetIWebBrowserInterface(content))) return;
    }
    return;
  }
}

void CIEBrowserCommon::EnumIEServerWindows(HwndList* windows) {
  EnumWindows(
      [](HWND top, LPARAM out) -> BOOL {
        if (WindowClassName(top) != L"IEFrame") return TRUE;
        EnumChildWindows(
            top,
            [](HWND child, LPARAM list) -> BOOL {
              if (ToLowerWide(WindowClassName(child)) == L"internet explorer_server") {
                VL_LOG_DEBUG("EnumChildProc2 Find Internet Explorer_Server hwnd = " + HexText(HandleToLong(child)));
                reinterpret_cast<HwndList*>(list)->push_back(child);
              }
              return TRUE;
            },
            out);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(windows));
}

void CIEBrowserCommon::GetIWebBrowserInterface(HWND content, IWebBrowser2** browser) {
  VL_LOG_ENTER();
  if (!IsWindow(content)) return;
  DWORD_PTR token = 0;
  SendMessageTimeout(content, RegisterWindowMessage(L"WM_HTML_GETOBJECT"), 0, 0, SMTO_BLOCK, 10000, &token);
  CComPtr<IServiceProvider> services;
  if (SUCCEEDED(ObjectFromLresult(LRESULT(token), IID_OF(IServiceProvider), 0, reinterpret_cast<void**>(&services)))) {
    services->QueryService(IID_IWebBrowserApp, IID_OF(IWebBrowser2), reinterpret_cast<void**>(browser));
  }
}

void CIEBrowserCommon::GetCurrentIWebBrowsers(IEBrowserList* list) {
  VL_LOG_ENTER();
  HwndList contents;
  EnumIEServerWindows(&contents);
  for (HWND content : contents) {
    CComPtr<IWebBrowser2> browser;
    GetIWebBrowserInterface(content, &browser);
    if (!browser) continue;
    CComPtr<IHTMLDocument2> document = DocumentOf(browser);
    if (!document) continue;
    WaitDocReady(document);
    CComBSTR url, title;
    document->get_URL(&url);
    VL_LOG_INFO(L"url:" + std::wstring(url ? url : L""));
    if (!url || !*url || std::wstring(url) == L"about:blank") continue;
    if (FAILED(document->get_title(&title)) || !title || std::wstring(title) == L"轻度新标签页") continue;
    list->push_back(IEBrowserEntry{browser, content});
  }
}

void CIEBrowserCommon::GetIWebBrowserHwnd(CComPtr<IWebBrowser2> browser, HWND* content) {
  VL_LOG_ENTER();
  HwndList contents;
  EnumIEServerWindows(&contents);
  CWebCommon web;
  for (HWND candidate : contents) {
    CComPtr<IWebBrowser2> found;
    GetIWebBrowserInterface(candidate, &found);
    if (found && web.IsDispatchEqual(found, browser)) {
      VL_LOG_DEBUG("win " + HexText(HandleToLong(candidate)));
      *content = candidate;
      return;
    }
  }
}

LONG CIEBrowserCommon::WaitDocReady(CComPtr<IHTMLDocument2> document) {
  VL_LOG_ENTER();
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    CComBSTR state;
    HRESULT hr = document ? document->get_readyState(&state) : E_POINTER;
    if (FAILED(hr) || !state) {
      VL_LOG_ERROR("get_readyState Failed. hr = " + HexText(ULONG(hr)));
      return 0;
    }
    VL_LOG_INFO(L"get_readyState : " + std::wstring(state));
    if (std::wstring(state) == L"complete") return 0;
    if (GetTickCount64() - start >= kDocReadyBoundMs) {
      VL_LOG_WARN("the document did not become complete within 30 seconds");
      return 0;
    }
    Sleep(500);
  }
}

LONG CIEBrowserCommon::WaitDocReadyTimeout(CComPtr<IHTMLDocument2> document, LONG seconds) {
  if (seconds > 0) WaitDocReady(document);
  return 0;
}

HRESULT CIEBrowserCommon::WaitReadyState(IDispatch* object, DWORD timeoutMs) {
  CComPtr<IWebBrowser2> browser;
  if (!object || FAILED(object->QueryInterface(IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser)))) {
    VL_LOG_ERROR("get webbrowser interface failed.");
    return E_FAIL;
  }
  LONG state = 0;
  HRESULT hr = browser->get_ReadyState(&state);
  if (FAILED(hr)) {
    VL_LOG_ERROR("get ready state of browser failed.");
    return hr;
  }
  const ULONGLONG start = GetTickCount64();
  while (state != READYSTATE_COMPLETE) {
    browser->get_ReadyState(&state);
    if (state == READYSTATE_COMPLETE) break;
    if (GetTickCount64() - start >= timeoutMs) return S_FALSE;
    Sleep(500);
  }
  return hr;
}

void CIEBrowserCommon::WaitDocScriptReady(IHTMLDocument2* document) {
  VL_LOG_ENTER();
  CComPtr<IHTMLElementCollection> scripts;
  LONG count = 0;
  if (!document || FAILED(document->get_scripts(&scripts)) || !scripts || FAILED(scripts->get_length(&count))) return;
  for (LONG i = 0; i < count; ++i) {
    CComPtr<IDispatch> item;
    CComPtr<IHTMLScriptElement> script;
    if (FAILED(scripts->item(CComVariant(i), CComVariant(i), &item)) || !item ||
        FAILED(item->QueryInterface(IID_OF(IHTMLScriptElement), reinterpret_cast<void**>(&script)))) {
      continue;
    }
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      CComBSTR state;
      script->get_readyState(&state);
      if ((state && std::wstring(state) == L"complete") || GetTickCount64() - start >= 5000) break;
      Sleep(50);
    }
  }
}

BOOL CIEBrowserCommon::Close(const std::wstring& property, const std::wstring& expected, LONG mode) {
  VL_LOG_ENTER();
  IEBrowserList list;
  GetCurrentIWebBrowsers(&list);
  const std::wstring name = ToLowerWide(property);
  BOOL examinedAll = TRUE;
  for (IEBrowserEntry& entry : list) {
    if (name != L"title" && name != L"url") continue;
    CComPtr<IHTMLDocument2> document = DocumentOf(entry.browser);
    if (!document) {
      // One unreadable page does not keep the others open.
      VL_LOG_ERROR("get document failed.");
      examinedAll = FALSE;
      continue;
    }
    CComBSTR value;
    if (FAILED(name == L"title" ? document->get_title(&value) : document->get_URL(&value)) || !value) continue;
    const std::wstring running(value);
    VL_LOG_INFO(L"Expect Value :" + expected + L" Running Value:" + running);
    bool match = (mode == kMatchExact && running == expected) ||
                 (mode == kMatchPartial && running.find(expected) != std::wstring::npos);
    if (match) entry.browser->Quit();
  }
  return examinedAll;
}

BOOL CIEBrowserCommon::CloseAllBrowsers() {
  VL_LOG_ENTER();
  // A page held by a dialog cannot be read, so its browser would be missed: the dialogs
  // go first (for at most five seconds).
  bool cancelledAny = false;
  for (int round = 0; round < 50; ++round) {
    int cancelled = 0;
    EnumWindows(CancelModalDialog, reinterpret_cast<LPARAM>(&cancelled));
    if (cancelled == 0) break;
    cancelledAny = true;
    Sleep(100);
  }
  if (cancelledAny) WaitPagesAnswer(5000);
  IEBrowserList list;
  GetCurrentIWebBrowsers(&list);
  for (IEBrowserEntry& entry : list) entry.browser->Quit();
  return TRUE;
}

void CIEBrowserCommon::WaitPagesAnswer(DWORD timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    bool held = false;
    HwndList contents;
    EnumIEServerWindows(&contents);
    for (HWND content : contents) {
      CComPtr<IWebBrowser2> browser;
      GetIWebBrowserInterface(content, &browser);
      CComPtr<IHTMLDocument2> document = browser ? DocumentOf(browser) : nullptr;
      CComBSTR url;
      if (document && document->get_URL(&url) == RPC_E_CALL_REJECTED) held = true;
    }
    if (!held || GetTickCount64() >= deadline) return;
    Sleep(100);
  }
}

HWND CIEBrowserCommon::GetBrowserHwnd(IWebBrowser2* browser) {
  SHANDLE_PTR hwnd = 0;
  if (!browser || FAILED(browser->get_HWND(&hwnd))) return nullptr;
  return LongToHwnd(LONG(hwnd));
}

HWND CIEBrowserCommon::GetBrowserViewHwnd(IWebBrowser2* browser) {
  HWND frame = GetBrowserHwnd(browser);
  if (!frame) return nullptr;
  HWND view = FindWindowEx(frame, nullptr, L"Shell DocObject View", nullptr);
  if (!view) {
    HWND tab = FindWindowEx(frame, nullptr, L"TabWindowClass", nullptr);
    if (!tab) {
      HWND frameTab = FindWindowEx(frame, nullptr, L"Frame Tab", nullptr);
      tab = frameTab ? FindWindowEx(frameTab, nullptr, L"TabWindowClass", nullptr) : nullptr;
    }
    view = tab ? FindWindowEx(tab, nullptr, L"Shell DocObject View", nullptr) : nullptr;
  }
  return view ? FindWindowEx(view, nullptr, L"Internet Explorer_Server", nullptr) : nullptr;
}

void CIEBrowserCommon::FindWithClassName(HWND parent, const std::wstring& className, HwndList* windows) {
  HWND child = GetWindow(parent, GW_CHILD);
  if (!child) VL_LOG_ERROR("GetWindow Failed.");
  for (; child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring name = WindowClassName(child);
    VL_LOG_INFO(L"ClassName:" + name);
    if (name == className) windows->push_back(child);
    FindWithClassName(child, className, windows);
  }
}

namespace {

// The object as a browser; null (logged) when it is none.
CComPtr<IWebBrowser2> AsBrowser(IDispatch* object) {
  CComPtr<IWebBrowser2> browser;
  if (!object || FAILED(object->QueryInterface(IID_OF(IWebBrowser2), reinterpret_cast<void**>(&browser))) || !browser)
    VL_LOG_ERROR(CodeText(E_NOT_A_BROWSER));
  return browser;
}

// Runs one command of the browser; a failure is logged with its text.
template <class Command>
HRESULT BrowserCommand(IDispatch* object, Command command) {
  CComPtr<IWebBrowser2> browser = AsBrowser(object);
  if (!browser) return E_NOT_A_BROWSER;
  HRESULT hr = command(browser.p);
  if (FAILED(hr)) VL_LOG_ERROR(CodeText(hr));
  return hr;
}

// Shows the browser's frame window as `show` asks; a window that cannot be placed is logged.
HRESULT PlaceBrowser(CIEBrowserCommon& ie, IDispatch* object, UINT show) {
  CComPtr<IWebBrowser2> browser = AsBrowser(object);
  if (!browser) return E_NOT_A_BROWSER;
  HWND frame = ie.GetBrowserHwnd(browser);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!frame || !GetWindowPlacement(frame, &placement)) {
    VL_LOG_ERROR("the browser's window placement cannot be read");
    return S_OK;
  }
  placement.showCmd = show;
  if (!SetWindowPlacement(frame, &placement)) VL_LOG_ERROR("the browser's window cannot be placed");
  return S_OK;
}

}  // namespace

HRESULT CIEBrowserCommon::MaximizeBrowser(IDispatch* browser) { return PlaceBrowser(*this, browser, SW_SHOWMAXIMIZED); }
HRESULT CIEBrowserCommon::MinimizeBrowser(IDispatch* browser) { return PlaceBrowser(*this, browser, SW_MINIMIZE); }
HRESULT CIEBrowserCommon::RestoreBrowser(IDispatch* browser) { return PlaceBrowser(*this, browser, SW_RESTORE); }

HRESULT CIEBrowserCommon::GoBack(IDispatch* browser) {
  return BrowserCommand(browser, [](IWebBrowser2* b) { return b->GoBack(); });
}

HRESULT CIEBrowserCommon::GoForward(IDispatch* browser) {
  return BrowserCommand(browser, [](IWebBrowser2* b) { return b->GoForward(); });
}

HRESULT CIEBrowserCommon::GoHome(IDispatch* browser) {
  return BrowserCommand(browser, [](IWebBrowser2* b) { return b->GoHome(); });
}

HRESULT CIEBrowserCommon::GoSearch(IDispatch* browser) {
  return BrowserCommand(browser, [](IWebBrowser2* b) { return b->GoSearch(); });
}

HRESULT CIEBrowserCommon::Navigate(IDispatch* browser, const std::wstring& url) {
  return BrowserCommand(browser, [&url](IWebBrowser2* b) {
    CComVariant address(url.c_str());
    return b->Navigate2(&address, nullptr, nullptr, nullptr, nullptr);
  });
}

HRESULT CIEBrowserCommon::Stop(IDispatch* browser) {
  return BrowserCommand(browser, [](IWebBrowser2* b) { return b->Stop(); });
}

HRESULT CIEBrowserCommon::Refresh(IDispatch* browser) {
  HRESULT hr = BrowserCommand(browser, [](IWebBrowser2* b) { return b->Refresh(); });
  return FAILED(hr) ? hr : WaitReadyState(browser, 10);
}

HRESULT CIEBrowserCommon::ValidateBrowser(IDispatch* browser) {
  return BrowserCommand(browser, [](IWebBrowser2*) { return S_OK; });
}

HRESULT CIEBrowserCommon::Quit(IDispatch* object) {
  CComPtr<IWebBrowser2> browser = AsBrowser(object);
  if (!browser) return E_NOT_A_BROWSER;
  browser->Stop();
  const ULONGLONG start = GetTickCount64();
  HRESULT hr = browser->Quit();
  while (hr != RPC_E_SERVER_UNAVAILABLE && GetTickCount64() - start < 3000) {
    Sleep(500);
    hr = browser->Quit();
  }
  return hr;
}

HWND GetBrowserWindowHandle(IWebBrowser2* browser) {
  VL_LOG_ENTER();
  CComPtr<IServiceProvider> services;
  if (!browser || FAILED(browser->QueryInterface(IID_OF(IServiceProvider), reinterpret_cast<void**>(&services)))) {
    VL_LOG_INFO("Unable to get service, call to IWebBrowser2::QueryInterface for IID_IServiceProvider failed");
    return nullptr;
  }
  CComPtr<IOleWindow> window;
  if (FAILED(services->QueryService(SID_SShellBrowser, IID_OF(IOleWindow), reinterpret_cast<void**>(&window)))) {
    VL_LOG_INFO("Unable to get window, call to IOleWindow::QueryService for SID_SShellBrowser failed");
    return nullptr;
  }
  HWND hwnd = nullptr;
  window->GetWindow(&hwnd);
  return hwnd;
}

bool IsWindowCovered(HWND hwnd) {
  RECT target;
  if (!GetWindowRect(hwnd, &target)) return false;
  HWND current = hwnd == GetDesktopWindow() ? GetWindow(GetWindow(hwnd, GW_CHILD), GW_HWNDLAST) : hwnd;
  while (current) {
    for (HWND above = GetWindow(current, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
      RECT rect;
      if (IsWindowVisible(above) && GetWindowRect(above, &rect) && RectsTouch(rect, target)) return true;
    }
    if (!(GetWindowLong(current, GWL_STYLE) & WS_CHILD)) return false;
    current = GetParent(current);
  }
  return false;
}
