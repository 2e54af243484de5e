#pragma once
// How tests and benchmarks reach stand-in pages: the first content window, a tab's
// document from its content window, an element by id; waiting for what the browser does.
#include <functional>
#include <string>

#include "platform/base/systime.h"
#include "platform/com/smartptr.h"
#include "platform/mshtml/mshtml.h"
#include "platform/user/winuser.h"

// Asks `done` every 100 ms until it holds, for `seconds` at most.
inline bool WaitFor(const std::function<bool()>& done, int seconds = 30) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    Sleep(100);
  }
  return false;
}

// The same, running this thread's messages meanwhile (what is delivered to the thread
// comes through them).
inline bool PumpUntil(const std::function<bool()>& done, int seconds = 30) {
  return WaitFor(
      [&] {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        return done();
      },
      seconds);
}

inline std::wstring UrlOf(IWebBrowser2* browser) {
  CComBSTR url;
  if (browser) browser->get_LocationURL(&url);
  return url ? std::wstring(url) : L"";
}

// The first "Internet Explorer_Server" of the first "IEFrame".
inline HWND FirstContentWindow() {
  HWND found = nullptr;
  EnumChildWindows(
      FindWindow(L"IEFrame", nullptr),
      [](HWND hwnd, LPARAM out) -> BOOL {
        wchar_t name[100] = {};
        GetClassName(hwnd, name, 100);
        if (std::wstring(name) != L"Internet Explorer_Server") return TRUE;
        *reinterpret_cast<HWND*>(out) = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The tab's document as interface I, through WM_HTML_GETOBJECT and ObjectFromLresult.
template <class I>
CComPtr<I> DocumentOfContentWindow(HWND content) {
  DWORD_PTR token = 0;
  SendMessageTimeout(content, RegisterWindowMessage(L"WM_HTML_GETOBJECT"), 0, 0, SMTO_ABORTIFHUNG, 5000, &token);
  CComPtr<I> document;
  ObjectFromLresult(LRESULT(token), IID_OF(I), 0, reinterpret_cast<void**>(&document));
  return document;
}

inline CComPtr<IHTMLElement> ElementById(IUnknown* document, const wchar_t* id) {
  CComQIPtr<IHTMLDocument3> document3(document);
  CComPtr<IHTMLElement> element;
  if (document3) document3->getElementById(CComBSTR(id), &element);
  return element;
}
