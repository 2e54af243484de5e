#include "platform/ui/menuwindows.h"

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/msgwindow.h"
#include "platform/ui/windowmap.h"
#include "platform/user/commctrl.h"
#include "platform/user/oleacc_roles.h"
#include "platform/user/winuser.h"

namespace {

struct OpenMenu {
  wxMenu* menu;
  HWND hwnd;
};
std::vector<OpenMenu> g_open;  // the innermost last
int g_highlighted = wxID_NONE;

// Where GTK shows the menu: its pop-up window's extent. GTK is reached by name (it is
// loaded by wx) so that no GTK development files are needed.
bool MenuRect(wxMenu* menu, RECT* out) {
  typedef void* (*WidgetFn)(void*);
  typedef void (*FrameExtents)(void*, int*);
  static void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  static auto toplevel = gtk ? reinterpret_cast<WidgetFn>(dlsym(gtk, "gtk_widget_get_toplevel")) : nullptr;
  static auto window = gtk ? reinterpret_cast<WidgetFn>(dlsym(gtk, "gtk_widget_get_window")) : nullptr;
  static auto extents = gtk ? reinterpret_cast<FrameExtents>(dlsym(gtk, "gdk_window_get_frame_extents")) : nullptr;
  if (!toplevel || !window || !extents || !menu->m_menu) return false;
  void* gdk = window(toplevel(menu->m_menu));
  if (!gdk) return false;
  int e[4] = {0, 0, 0, 0};
  extents(gdk, e);
  if (e[2] <= 1 || e[3] <= 1) return false;
  *out = RECT{e[0], e[1], e[0] + e[2], e[1] + e[3]};
  return true;
}

void Place() {
  for (const OpenMenu& open : g_open) {
    RECT r;
    if (MenuRect(open.menu, &r))
      SetWindowPos(open.hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
  }
}

std::wstring Line(LONG role, const wxString& name) {
  return std::to_wstring(role) + L"\t" + name.ToStdWstring() + L"\n";
}

// The item, then for each menu up: its pop-up and the item that opened it, then the root.
std::wstring ChainOf(int id) {
  wxMenuItem* item = nullptr;
  for (auto it = g_open.rbegin(); it != g_open.rend() && !item; ++it) item = it->menu->FindItem(id);
  if (!item) return std::wstring();
  std::wstring chain = Line(ROLE_SYSTEM_MENUITEM, item->GetItemLabelText());
  for (wxMenu* menu = item->GetMenu(); menu;) {
    if (wxMenu* parent = menu->GetParent()) {
      wxString label;
      for (wxMenuItem* opener : parent->GetMenuItems())
        if (opener->GetSubMenu() == menu) label = opener->GetItemLabelText();
      chain += Line(ROLE_SYSTEM_MENUPOPUP, label) + Line(ROLE_SYSTEM_MENUITEM, label);
      menu = parent;
    } else if (wxMenuBar* bar = menu->GetMenuBar()) {
      wxString label;
      for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        if (bar->GetMenu(i) == menu) label = bar->GetMenuLabelText(i);
      chain += Line(ROLE_SYSTEM_MENUPOPUP, label) + Line(ROLE_SYSTEM_MENUITEM, label) +
               Line(ROLE_SYSTEM_MENUBAR, L"应用程序");
      break;
    } else {
      chain += Line(ROLE_SYSTEM_MENUPOPUP, L"上下文");
      break;
    }
  }
  return chain;
}

LRESULT CALLBACK_MenuProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VLM_ACCCHAIN && lParam) {
    Place();
    std::wstring chain = g_highlighted == wxID_NONE ? std::wstring() : ChainOf(g_highlighted);
    *reinterpret_cast<std::wstring*>(lParam) = chain;
    return static_cast<LRESULT>(std::count(chain.begin(), chain.end(), L'\n'));
  }
  return DefWindowProc(h, message, wParam, lParam);
}

void Opened(wxMenu* menu, wxWindow* owner) {
  for (const OpenMenu& open : g_open)
    if (open.menu == menu) return;
  if (!UiEnsureWindowClass(L"#32768", &CALLBACK_MenuProc)) return;
  HWND ownerHandle = owner ? UiHandleOfWindow(wxGetTopLevelParent(owner)) : nullptr;
  RECT r{0, 0, 1, 1};
  MenuRect(menu, &r);
  HWND h = CreateWindowEx(WS_EX_TOOLWINDOW, L"#32768", L"", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, ownerHandle, nullptr, nullptr, nullptr);
  if (!h) return;
  g_open.push_back(OpenMenu{menu, h});
  // GTK places the pop-up once it maps it.
  wxTheApp->CallAfter(&Place);
}

void Closed(wxMenu* menu) {
  for (auto it = g_open.begin(); it != g_open.end();) {
    if (it->menu == menu || !menu) {
      DestroyWindow(it->hwnd);
      it = g_open.erase(it);
    } else {
      ++it;
    }
  }
  if (g_open.empty()) g_highlighted = wxID_NONE;
}

}  // namespace

void UiOnMenuEvent(wxMenuEvent& e) {
  wxEventType type = e.GetEventType();
  if (type == wxEVT_MENU_OPEN && e.GetMenu()) {
    wxWindow* owner = e.GetMenu()->GetWindow();
    Opened(e.GetMenu(), owner ? owner : dynamic_cast<wxWindow*>(e.GetEventObject()));
  } else if (type == wxEVT_MENU_CLOSE) {
    Closed(e.GetMenu());
  } else if (type == wxEVT_MENU_HIGHLIGHT) {
    g_highlighted = e.GetMenuId();
    Place();
  }
}
