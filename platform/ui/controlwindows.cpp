#include "platform/ui/controlwindows.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <map>
#include <string>

#include "platform/base/systime.h"
#include "platform/ui/app.h"
#include "platform/ui/controlclass.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/menuwindows.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/uilog.h"
#include "platform/ui/windowmap.h"
#include "platform/ui/xhandlemark.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

constexpr DWORD kIdleSyncMs = 150;

// What the table was last told of a handle (GUI thread only).
struct Mirror {
  RECT rect{};
  DWORD style = 0;
  std::wstring text;
};
std::map<HWND, Mirror> g_mirrors;
// Set while the table is brought in line with wx: the notifications that follows are
// the table's own, not requests to change the wx window.
bool g_syncing = false;
std::map<wxWindow*, DWORD> g_lastIdleSync;

// The rectangle the table keeps: screen for a top-level window, else relative to the
// parent handle's rectangle.
RECT TableRectOf(wxWindow* w, HWND parent) {
  RECT rect = UiScreenRectOf(w);
  RECT p;
  if (parent && GetWindowRect(parent, &p)) {
    rect.left -= p.left;
    rect.right -= p.left;
    rect.top -= p.top;
    rect.bottom -= p.top;
  }
  return rect;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Sync(wxWindow* w, HWND h) {
  Mirror& m = g_mirrors[h];
  UiControlClass c = UiClassifyWindow(w);
  HWND parent = w->IsTopLevel() ? nullptr : GetParent(h);
  RECT rect = TableRectOf(w, parent);
  std::wstring text = UiWindowText(w);
  g_syncing = true;
  if (!SameRect(rect, m.rect))
    SetWindowPos(h, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (c.style != m.style) {
    DWORD kept = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED);
    if ((c.style & ~(WS_VISIBLE | WS_DISABLED)) != (m.style & ~(WS_VISIBLE | WS_DISABLED)))
      SetWindowLong(h, GWL_STYLE, static_cast<LONG>((c.style & ~(WS_VISIBLE | WS_DISABLED)) | kept));
    if ((c.style & WS_VISIBLE) != (kept & WS_VISIBLE)) ShowWindow(h, (c.style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if ((c.style & WS_DISABLED) != (kept & WS_DISABLED)) EnableWindow(h, (c.style & WS_DISABLED) ? FALSE : TRUE);
  }
  if (text != m.text) SetWindowText(h, text.c_str());
  g_syncing = false;
  m.rect = rect;
  m.style = c.style;
  m.text = std::move(text);
}

void SyncTree(wxWindow* w) {
  HWND h = UiHandleOfWindow(w);
  if (!h) return;
  Sync(w, h);
  for (wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel()) SyncTree(child);
}

LRESULT CALLBACK_ControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  wxWindow* w = UiWindowFromHandle(h);
  LRESULT result = 0;
  if (w && UiAnswerControlMessage(w, message, wParam, lParam, &result)) return result;
  return DefWindowProc(h, message, wParam, lParam);
}

void CreateSubtree(wxWindow* w) {
  for (wxWindow* child : w->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (!UiEnsureControlHandle(child)) continue;
    if (UiClassifyWindow(child).container) CreateSubtree(child);
  }
}

HWND AttachTopLevel(wxWindow* w) {
  UiControlClass c = UiClassifyWindow(w);
  HWND h = UiHandleOfWindow(w);
  if (!h) h = UiAttachTrackedWindowHandle(w, c.className);
  if (!h) return nullptr;
  if (wxWindow* parent = w->GetParent())
    if (HWND owner = UiHandleOfWindow(wxGetTopLevelParent(parent)))
      SetWindowLongPtr(h, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  UiMarkXWindow(w, h);
  Sync(w, h);
  CreateSubtree(w);
  return h;
}

void Forget(wxWindow* w, bool destroy) {
  for (wxWindow* child : w->GetChildren())
    if (!child->IsTopLevel()) Forget(child, destroy);
  g_lastIdleSync.erase(w);
  UiForgetControlState(w);
  if (w->IsTopLevel()) return;  // its handle goes with msgwindow's own binding
  if (HWND h = UiHandleOfWindow(w)) {
    UiForgetWindowHandle(h);
    g_mirrors.erase(h);
    if (destroy) DestroyWindow(h);
  }
}

class CControlFilter : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& e) override {
    wxEventType type = e.GetEventType();
    if (type != wxEVT_CREATE && type != wxEVT_DESTROY && type != wxEVT_SHOW && type != wxEVT_SIZE &&
        type != wxEVT_MOVE && type != wxEVT_IDLE && type != wxEVT_SET_FOCUS && type != wxEVT_ACTIVATE &&
        type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE && type != wxEVT_MENU_HIGHLIGHT)
      return Event_Skip;
    if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE || type == wxEVT_MENU_HIGHLIGHT) {
      if (UiIsGuiThread()) UiOnMenuEvent(static_cast<wxMenuEvent&>(e));
      return Event_Skip;
    }
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    if (!w || !UiIsGuiThread()) return Event_Skip;
    if (type == wxEVT_DESTROY) {
      Forget(w, true);
    } else if (type == wxEVT_CREATE) {
      if (!w->IsTopLevel() && UiEnsureControlHandle(w) && UiClassifyWindow(w).container) CreateSubtree(w);
    } else if (type == wxEVT_SHOW && w->IsTopLevel() && w->IsShown()) {
      AttachTopLevel(w);
    } else if (type == wxEVT_SET_FOCUS || type == wxEVT_ACTIVATE) {
      // The thread's focus and active window follow wx's, for GetFocus and GetGUIThreadInfo.
      HWND h = UiHandleOfWindow(w);
      bool active = type != wxEVT_ACTIVATE || static_cast<wxActivateEvent&>(e).GetActive();
      if (h && active) {
        g_syncing = true;
        if (type == wxEVT_SET_FOCUS)
          SetFocus(h);
        else
          SetActiveWindow(h);
        g_syncing = false;
      }
    } else if (type == wxEVT_IDLE) {
      if (w->IsTopLevel() && UiHandleOfWindow(w)) {
        DWORD now = GetTickCount();
        DWORD& last = g_lastIdleSync[w];
        if (now - last >= kIdleSyncMs) {
          last = now;
          CreateSubtree(w);
          SyncTree(w);
        }
      }
    } else if (UiHandleOfWindow(w)) {
      SyncTree(w);
    }
    return Event_Skip;
  }
};

}  // namespace

bool UiControlsSyncing() { return g_syncing; }

void UiForgetControlTree(wxWindow* top) {
  for (wxWindow* child : top->GetChildren())
    if (!child->IsTopLevel()) Forget(child, false);  // their handles go with the top-level one
  if (HWND h = UiHandleOfWindow(top)) g_mirrors.erase(h);
}

void UiAdoptTopLevel(wxWindow* top) {
  if (top->IsShown()) AttachTopLevel(top);
}

void UiTrackControlWindows() {
  static CControlFilter* filter = nullptr;
  if (filter || !UiIsGuiThread()) return;
  filter = new CControlFilter;
  wxEvtHandler::AddFilter(filter);
  // Top-level windows already shown get their handles at the loop's next turn (the
  // caller may be attaching one of them right now).
  wxTheApp->CallAfter([] {
    for (wxWindow* top : wxTopLevelWindows)
      if (top->IsShown()) AttachTopLevel(top);
  });
}

HWND UiEnsureControlHandle(wxWindow* w) {
  if (!w) return nullptr;
  if (HWND h = UiHandleOfWindow(w)) return h;
  if (w->IsTopLevel() || w->IsBeingDeleted()) return nullptr;
  wxWindow* parent = w->GetParent();
  if (!parent || !UiClassifyWindow(parent).container) return nullptr;
  HWND parentHandle = parent->IsTopLevel() ? UiHandleOfWindow(parent) : UiEnsureControlHandle(parent);
  if (!parentHandle) return nullptr;
  UiControlClass c = UiClassifyWindow(w);
  if (!c.className || !UiEnsureWindowClass(c.className, &CALLBACK_ControlProc)) return nullptr;
  RECT r = TableRectOf(w, parentHandle);
  std::wstring text = UiWindowText(w);
  HWND h = CreateWindowEx(0, c.className, text.c_str(), c.style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                          parentHandle, reinterpret_cast<HMENU>(static_cast<intptr_t>(w->GetId())), nullptr, nullptr);
  if (!h) {
    UI_LOG(LOG_LEVEL_WARN,
           std::wstring(L"a control has no message-system handle: CreateWindowEx failed for ") + c.className);
    return nullptr;
  }
  // "#32770" may already belong to the top-level windows' procedure: each control
  // window answers through ours.
  SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CALLBACK_ControlProc));
  UiRegisterWindowHandle(h, w);
  g_mirrors[h] = Mirror{r, c.style, text};
  return h;
}
