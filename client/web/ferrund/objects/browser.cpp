#include "client/web/ferrund/objects/browser.h"

#include <unistd.h>

#include <climits>
#include <cwchar>
#include <vector>

#include "client/common/config/config.h"
#include "client/common/file/fileutil.h"
#include "client/common/text/stringutil.h"
#include "client/common/text/textutil.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/keyboard.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/ferrund/app/edition.h"
#include "client/web/ferrund/objects/containers.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/chromestarter.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/systime.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"

namespace {

const wchar_t kBrowserSource[] = L"Browser";
const DWORD kMaxSleepSeconds = 86400;
// What an action answers for a browser kind it cannot drive.
const HRESULT E_BROWSER_NOT_SUPPORTED = VlHr(0x80009012u);

// The decimal number a text begins with (white space and a sign allowed, 0 without digits),
// held within the range of int.
long long ReadDecimal(const std::wstring& text) {
  long long value = std::wcstoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return value;
}

// The configured browser's executable; FALSE (logged) when it is not configured or missing.
BOOL SelectBrowser(std::wstring* path, std::wstring* why) {
  std::wstring name;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(name, *path)) {
    *why = L"failed to get webbrowser file";
  } else if (!CFileUtil::IsFileExist(*path)) {
    *why = L"can not find browser file : " + *path;
  } else {
    return TRUE;
  }
  VL_LOG_ERROR(*why);
  return FALSE;
}

// The value of an input given either as itself or as a run-time input (type and source).
std::wstring InputValue(BSTR input1, BSTR input2) {
  if (!input2 || CurrentEdition().literalValues) return ArgText(input1);
  std::wstring value;
  CActionCommon::GetInputValue(static_cast<int>(ReadDecimal(ArgText(input1))),
                               static_cast<int>(ReadDecimal(ArgText(input2))), value);
  return value;
}

// The notice asking to turn off extensions in developer mode, of the Chromium we started
// only (its process group): a window of that title in any other program stays open.
void CloseDeveloperModeNotice(pid_t chromeGroup) {
  struct Search {
    pid_t group;
    HWND notice;
  } search{chromeGroup, nullptr};
  EnumWindows(
      [](HWND wnd, LPARAM param) -> BOOL {
        auto* search = reinterpret_cast<Search*>(param);
        wchar_t className[64] = {}, title[64] = {};
        GetClassName(wnd, className, 64);
        GetWindowText(wnd, title, 64);
        if (std::wcscmp(className, L"Chrome_WidgetWin_1") != 0 ||
            std::wcscmp(title, L"请停用以开发者模式运行的扩展程序") != 0)
          return TRUE;
        DWORD pid = 0;
        GetWindowThreadProcessId(wnd, &pid);
        if (pid == 0 || getpgid(static_cast<pid_t>(pid)) != search->group) return TRUE;
        search->notice = wnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.notice) PostMessage(search.notice, WM_CLOSE, 0, 0);
}

// A new Chromium's extension connects to the bridge a moment after the start: wait for it,
// then for the tab's document, within one time-out.
void WaitChromeReady(DWORD timeoutMs) {
  CCalvorManager* loader = CCalvorManager::GetInstance();
  const DWORD start = GetTickCount();
  if (!CChromeCommon::WaitExtension(loader, timeoutMs)) {
    VL_LOG_WARN(L"the browser extension did not connect.");
    return;
  }
  const DWORD spent = GetTickCount() - start;
  if (spent < timeoutMs) CChromeCommon::WaitDocReady(loader, timeoutMs - spent);
}

const wchar_t kFirefoxMissing[] = L"the configured browser cannot be driven.";

}  // namespace

void CBrowser::Start() { CResultCommon::SetObjectResult(m_data.get(), EStepStatus::Started); }

HRESULT CBrowser::Finish(HRESULT hr, const std::wstring& why) {
  if (SUCCEEDED(hr)) {
    CResultCommon::SetObjectResult(m_data.get(), EStepStatus::Done);
    return S_OK;
  }
  VL_LOG_ERROR(why);
  CResultCommon::SetObjectResult(m_data.get(), EStepStatus::Failed);
  return SetComError(hr, kBrowserSource, why);
}

HRESULT CBrowser::Open(BSTR bstrInput1, BSTR bstrInput2) {
  VL_LOG_ENTER();
  Start();
  const std::wstring url = InputValue(bstrInput1, bstrInput2);
  std::wstring path, why;
  if (!SelectBrowser(&path, &why)) return SetComError(E_FAIL, kBrowserSource, why);
  switch (CurrentBrowserType()) {
    case BROWSER_IE: {
      CIEBrowserCommon common;
      CComPtr<IWebBrowser2> browser;
      if (!common.Open(path, url, GetPackageFolder(), &browser) || !browser)
        return Finish(E_FAIL, L"the browser cannot be started: " + path);
      common.WaitReady(browser, 30000);
      return Finish(S_OK);
    }
    case BROWSER_CHROME: {
      if (ChromeUnavailable(&why)) return Finish(E_FAIL, why);
      pid_t chrome = 0;
      if (!OpenChrome(path, url, GetPackageFolder(), ChromeStartOptions(), &chrome))
        return Finish(E_FAIL, L"the browser cannot be started: " + path);
      WaitChromeReady(30000);
      CloseDeveloperModeNotice(chrome);
      return Finish(S_OK);
    }
    default: return Finish(E_BROWSER_NOT_SUPPORTED, kFirefoxMissing);
  }
}

HRESULT CBrowser::Close(BSTR bstrProperty, LONG lCloseType, BSTR bstrConstant, LONG lCloseFrom, LONG lMatchType) {
  VL_LOG_ENTER();
  Start();
  std::wstring expected = ArgText(bstrConstant);
  if (lCloseType != 0) {
    expected.clear();
    CActionCommon::GetCloseValue(lCloseType, lCloseFrom, expected);
  }
  expected = CTextUtil::Trim(expected);
  const std::wstring property = ArgText(bstrProperty);
  VL_LOG_INFO(L"Property:" + property + L" Expect Value :" + expected);
  std::wstring path, why;
  if (!SelectBrowser(&path, &why)) return SetComError(E_FAIL, kBrowserSource, why);
  switch (CurrentBrowserType()) {
    case BROWSER_IE: CIEBrowserCommon().Close(property, expected, lMatchType); return Finish(S_OK);
    case BROWSER_CHROME:
      CChromeCommon::CloseTab(CCalvorManager::GetInstance(), property, expected, lMatchType);
      return Finish(S_OK);
    default: return Finish(E_BROWSER_NOT_SUPPORTED, kFirefoxMissing);
  }
}

// Internet Explorer windows only; Chrome's are never closed here.
HRESULT CBrowser::CloseAll() {
  IEBrowserList browsers;
  CIEBrowserCommon common;
  common.GetCurrentIWebBrowsers(&browsers);
  for (const IEBrowserEntry& entry : browsers) common.Quit(entry.browser);
  return S_OK;
}

HRESULT CBrowser::Sleep(BSTR bstrInput1, BSTR bstrInput2) {
  VL_LOG_ENTER();
  Start();
  long long seconds = bstrInput1 ? ReadDecimal(InputValue(bstrInput1, bstrInput2)) : 0;
  if (seconds < 0 || seconds > kMaxSleepSeconds) {
    long long held = seconds < 0 ? 0 : kMaxSleepSeconds;
    VL_LOG_WARN(L"Sleep of " + std::to_wstring(seconds) + L" s held to " + std::to_wstring(held) + L" s.");
    seconds = held;
  }
  ::Sleep(static_cast<DWORD>(seconds) * 1000);
  return Finish(S_OK);
}

HRESULT CBrowser::Key(BSTR bstrKeyName, BSTR bstrKeyValue) {
  VL_LOG_ENTER_AS(L"CBrowser::Keying");
  Start();
  wchar_t title[512] = {};
  if (HWND foreground = GetForegroundWindow()) GetWindowText(foreground, title, 512);
  VL_LOG_INFO(std::wstring(L"current window :") + title);
  TurnOffCapsLock();
  const std::wstring name = ArgText(bstrKeyName);
  const std::wstring value = ArgText(bstrKeyValue);
  if (name == L"normal") {
    // The text goes to whatever has the keyboard focus, as a user's typing would; it is
    // never logged (it may be a password).
    if (!value.empty() && !CSendInput::SendText(GetForegroundWindow(), value, 1))
      return Finish(E_FAIL, L"the text of the key step cannot be typed.");
    ::Sleep(600);
    return Finish(S_OK);
  }
  if (name == L"spec") {
    const wchar_t separator = value.find(L'+', 1) != std::wstring::npos ? L'+' : L' ';
    std::vector<BYTE> keys;
    for (const std::wstring& part : SplitString(value, separator)) {
      if (part.empty()) continue;
      long long key = ReadDecimal(part);
      if (key <= 0 || key > 254) {
        VL_LOG_WARN(L"no virtual key " + part + L"; skipped.");
        continue;
      }
      keys.push_back(static_cast<BYTE>(key));
    }
    for (BYTE key : keys) keybd_event(key, 0, 0, 0);
    ::Sleep(100);
    // Released in reverse: a modifier pressed first stays down until its key is up.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) keybd_event(*key, 0, KEYEVENTF_KEYUP, 0);
  }
  ::Sleep(600);
  return Finish(S_OK);
}

HRESULT CBrowser::Page(BSTR name, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, BSTR, IDispatch** pVal) {
  VL_LOG_ENTER();
  return CreateChildObject<CPage, IPage>(m_data, name, kBrowserSource, pVal);
}
