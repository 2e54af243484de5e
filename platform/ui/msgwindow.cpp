#include "platform/ui/msgwindow.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <atomic>
#include <map>
#include <mutex>

#include "platform/base/wide.h"
#include "platform/ui/app.h"
#include "platform/ui/controlclass.h"
#include "platform/ui/controlwindows.h"
#include "platform/ui/fdwatch.h"
#include "platform/ui/uilog.h"
#include "platform/ui/windowmap.h"
#include "platform/ui/xhandlemark.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

struct Attached {
  wxWindow* window;
  UiMessageHandler handler;
  bool tracked;  // made by the control tracker: the program may attach its own instead
};

std::mutex g_msgWindowLock;
std::map<HWND, Attached> g_attached;
bool g_pumping = false;
std::atomic<bool> g_watching{false};  // the main loop watches the thread's wait descriptor

void PumpMessages() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// The main loop's watch on the thread's wait descriptor serves the work in the loop's
// next turn. A pump reads the descriptor's events, so it does not stay readable.
void PumpFromWatch(void*) { PumpMessages(); }

// Called by the message layer from another thread when the GUI thread has work. Without
// the watch, the pump runs at the wx loop's next idle pass, which costs a pass over every
// window. (The hook stays with the watch too: it keeps the thread from looking hung.)
void Wake(void*) {
  if (!g_watching && wxTheApp) wxTheApp->CallAfter(&PumpMessages);
}

LRESULT AttachedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Attached entry{nullptr, nullptr, false};
  {
    std::lock_guard<std::mutex> guard(g_msgWindowLock);
    auto it = g_attached.find(hwnd);
    if (it != g_attached.end()) entry = it->second;
  }
  LRESULT result = 0;
  if (entry.handler && entry.handler(message, wParam, lParam, &result)) return result;
  if (entry.window && message == WM_CLOSE) {
    entry.window->Close();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

RECT ScreenRectOf(wxWindow* window) { return UiScreenRectOf(window); }

void FollowWindow(wxWindow* window, HWND hwnd) {
  auto place = [window, hwnd] {
    RECT r = ScreenRectOf(window);
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  window->Bind(wxEVT_SHOW, [window, hwnd](wxShowEvent& e) {
    bool shown = e.IsShown();
    // The toolkit takes the server's word that a window was mapped, when it arrives after the
    // window was hidden again, for a show. The window stays hidden, so its handle does too,
    // and the toolkit's shown state goes back to hidden so that the next Show() shows it.
    if (shown && UiToolkitHidesWindow(window)) {
      window->wxWindowBase::Show(false);
      shown = false;
    }
    ShowWindow(hwnd, shown ? SW_SHOWNA : SW_HIDE);
    e.Skip();
  });
  window->Bind(wxEVT_MOVE, [place](wxMoveEvent& e) {
    place();
    e.Skip();
  });
  window->Bind(wxEVT_SIZE, [place](wxSizeEvent& e) {
    place();
    e.Skip();
  });
  window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == window) UiDetachWindowHandle(window);
    e.Skip();
  });
}

}  // namespace

BOOL UiEnsureWindowClass(const wchar_t* className, WNDPROC proc) {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, className, &existing)) return TRUE;
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = className;
  return RegisterClass(&wc) != 0 || GetClassInfo(nullptr, className, &existing);
}

BOOL UiStartMessagePump() {
  if (!UiIsGuiThread()) return FALSE;
  if (g_pumping) return TRUE;
  if (!VlSetThreadWakeCallback(&Wake, nullptr)) return FALSE;
  g_pumping = true;
  g_watching = UiWatchReadableFd(VlGetThreadWaitFd(), &PumpFromWatch, nullptr);
  wxTheApp->CallAfter(&PumpMessages);  // whatever arrived before the hook
  UiTrackControlWindows();
  return TRUE;
}

namespace {

bool IsTracked(HWND hwnd) {
  std::lock_guard<std::mutex> guard(g_msgWindowLock);
  auto it = g_attached.find(hwnd);
  return it != g_attached.end() && it->second.tracked;
}

// A child window that the control tracker gave a handle when it was made (a panel that takes
// messages by handle, say): the program's handler answers on that handle first, the control
// the rest. False when the handle is already an attached one.
bool AnswerOnControlHandle(HWND hwnd, wxWindow* window, UiMessageHandler handler) {
  UiMessageHandler chained = [window, handler](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handler && handler(message, wParam, lParam, result)) return TRUE;
    return UiAnswerControlMessage(window, message, wParam, lParam, result);
  };
  {
    std::lock_guard<std::mutex> guard(g_msgWindowLock);
    if (g_attached.count(hwnd)) return false;
    g_attached[hwnd] = Attached{window, std::move(chained), false};
  }
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AttachedWindowProc));
  window->Bind(wxEVT_DESTROY, [window, hwnd](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == window) {
      std::lock_guard<std::mutex> guard(g_msgWindowLock);
      g_attached.erase(hwnd);
    }
    e.Skip();
  });
  return true;
}

HWND Attach(wxWindow* window, const wchar_t* className, UiMessageHandler handler, bool tracked) {
  if (!window || !UiIsGuiThread()) return nullptr;
  bool replacing = false;
  if (HWND existing = UiHandleOfWindow(window)) {
    if (!tracked && !window->IsTopLevel() && AnswerOnControlHandle(existing, window, handler)) return existing;
    if (tracked || !IsTracked(existing)) return existing;
    // The program's own handle takes the tracker's place; the controls follow it.
    UiForgetControlTree(window);
    UiDetachWindowHandle(window);
    replacing = true;
  }
  if (!UiStartMessagePump() || !UiEnsureWindowClass(className, &AttachedWindowProc)) {
    UI_LOG(LOG_LEVEL_WARN, L"the window has no message-system handle: the message system cannot be reached");
    return nullptr;
  }
  RECT r = ScreenRectOf(window);
  std::wstring title;
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) title = top->GetTitle().ToStdWstring();
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | (window->IsShown() ? WS_VISIBLE : 0);
  HWND hwnd = CreateWindowEx(0, className, title.c_str(), style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                             nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) {
    UI_LOG(LOG_LEVEL_WARN, L"the window has no message-system handle: CreateWindowEx failed");
    return nullptr;
  }
  // The class may have been registered first for controls (a panel is a "#32770" too): an
  // attached window always answers through its own handler.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AttachedWindowProc));
  // The program's handler first; what it leaves, the window answers as any control does.
  UiMessageHandler chained = [window, handler](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (handler && handler(message, wParam, lParam, result)) return TRUE;
    return UiAnswerControlMessage(window, message, wParam, lParam, result);
  };
  {
    std::lock_guard<std::mutex> guard(g_msgWindowLock);
    g_attached[hwnd] = Attached{window, std::move(chained), tracked};
  }
  UiRegisterWindowHandle(hwnd, window);
  FollowWindow(window, hwnd);
  if (replacing) UiAdoptTopLevel(window);
  return hwnd;
}

}  // namespace

HWND UiAttachWindowHandle(wxWindow* window, const wchar_t* className, UiMessageHandler handler) {
  return Attach(window, className, std::move(handler), false);
}

HWND UiAttachTrackedWindowHandle(wxWindow* window, const wchar_t* className) {
  return Attach(window, className, nullptr, true);
}

void UiDetachWindowHandle(wxWindow* window) {
  HWND hwnd = UiHandleOfWindow(window);
  if (!hwnd) return;
  UiForgetWindowHandle(hwnd);
  {
    std::lock_guard<std::mutex> guard(g_msgWindowLock);
    g_attached.erase(hwnd);
  }
  DestroyWindow(hwnd);
}
