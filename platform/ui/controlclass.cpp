#include "platform/ui/controlclass.h"

#include <map>

#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <dlfcn.h>

#include "platform/user/commctrl.h"

namespace {

typedef DWORD (*StyleOf)(wxWindow* window);

DWORD NoBits(wxWindow*) { return 0; }
DWORD ButtonBits(wxWindow* w) {
  auto* b = static_cast<wxButton*>(w);
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(w));
  return top && top->GetDefaultItem() == b ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}
DWORD CheckBits(wxWindow* w) { return static_cast<wxCheckBox*>(w)->Is3State() ? BS_AUTO3STATE : BS_AUTOCHECKBOX; }
DWORD RadioBits(wxWindow* w) { return BS_AUTORADIOBUTTON | (w->HasFlag(wxRB_GROUP) ? WS_GROUP : 0); }
DWORD GroupBits(wxWindow*) { return BS_GROUPBOX; }
DWORD EditBits(wxWindow* w) {
  return (w->HasFlag(wxTE_PASSWORD) ? ES_PASSWORD : 0) | (w->HasFlag(wxTE_MULTILINE) ? ES_MULTILINE : 0) |
         (w->HasFlag(wxTE_READONLY) ? ES_READONLY : 0);
}
DWORD ListBits(wxWindow* w) {
  return (w->HasFlag(wxLB_MULTIPLE) ? LBS_MULTIPLESEL : 0) | (w->HasFlag(wxLB_EXTENDED) ? LBS_EXTENDEDSEL : 0);
}
DWORD ComboBits(wxWindow* w) { return w->HasFlag(wxCB_READONLY) ? CBS_DROPDOWNLIST : CBS_DROPDOWN; }
DWORD ChoiceBits(wxWindow*) { return CBS_DROPDOWNLIST; }

struct Kind {
  bool (*is)(wxWindow*);
  const wchar_t* className;
  StyleOf bits;
  bool container;
};

template <class T>
bool Is(wxWindow* w) {
  return dynamic_cast<T*>(w) != nullptr;
}

// Child windows; the first match wins (a wxComboBox is also a wxChoice).
const Kind kKinds[] = {
    {Is<wxMenuBar>, nullptr, NoBits, false},
    {Is<wxButton>, L"Button", ButtonBits, false},
    {Is<wxCheckBox>, L"Button", CheckBits, false},
    {Is<wxRadioButton>, L"Button", RadioBits, false},
    {Is<wxStaticBox>, L"Button", GroupBits, false},
    {Is<wxTextCtrl>, L"Edit", EditBits, false},
    {Is<wxStaticText>, L"Static", NoBits, false},
    {Is<wxStaticBitmap>, L"Static", NoBits, false},
    {Is<wxListBox>, L"ListBox", ListBits, false},
    {Is<wxComboBox>, L"ComboBox", ComboBits, false},
    {Is<wxChoice>, L"ComboBox", ChoiceBits, false},
    {Is<wxListCtrl>, L"SysListView32", NoBits, false},
    {Is<wxTreeCtrl>, L"SysTreeView32", NoBits, false},
    {Is<wxNotebook>, L"SysTabControl32", NoBits, true},
    {Is<wxToolBar>, L"ToolbarWindow32", NoBits, false},
    {Is<wxDatePickerCtrl>, L"SysDateTimePick32", NoBits, false},
    {Is<wxSpinButton>, L"msctls_updown32", NoBits, false},
    {Is<wxScrollBar>, L"ScrollBar", NoBits, false},
    {Is<wxStatusBar>, L"msctls_statusbar32", NoBits, false},
    {Is<wxPanel>, L"#32770", NoBits, true},
};

DWORD FrameBits(wxWindow* w) {
  DWORD s = 0;
  if (w->HasFlag(wxCAPTION)) s |= WS_CAPTION;
  if (w->HasFlag(wxSYSTEM_MENU)) s |= WS_SYSMENU;
  if (w->HasFlag(wxRESIZE_BORDER)) s |= WS_THICKFRAME;
  if (w->HasFlag(wxMINIMIZE_BOX)) s |= WS_MINIMIZEBOX;
  if (w->HasFlag(wxMAXIMIZE_BOX)) s |= WS_MAXIMIZEBOX;
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(w)) {
    if (top->IsMaximized()) s |= WS_MAXIMIZE;
    if (top->IsIconized()) s |= WS_MINIMIZE;
  }
  return s;
}

DWORD CommonBits(wxWindow* w) {
  DWORD s = 0;
  if (w->IsShown()) s |= WS_VISIBLE;
  if (!w->IsThisEnabled()) s |= WS_DISABLED;
  if (w->HasFlag(wxVSCROLL)) s |= WS_VSCROLL;
  if (w->HasFlag(wxHSCROLL)) s |= WS_HSCROLL;
  wxBorder border = w->GetBorder();
  if (border == wxBORDER_SIMPLE || border == wxBORDER_SUNKEN || border == wxBORDER_THEME) s |= WS_BORDER;
  if (!w->IsTopLevel() && w->AcceptsFocus()) s |= WS_TABSTOP;
  return s;
}

}  // namespace

namespace {
std::map<wxWindow*, const wchar_t*>& OwnClasses() {
  static std::map<wxWindow*, const wchar_t*> classes;
  return classes;
}
}  // namespace

void UiSetWindowClass(wxWindow* window, const wchar_t* className) {
  if (OwnClasses().insert_or_assign(window, className).second)
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
      if (event.GetWindow() == window) OwnClasses().erase(window);
      event.Skip();
    });
}

UiControlClass UiClassifyWindow(wxWindow* window) {
  if (!window) return UiControlClass{nullptr, 0, false};
  auto own = OwnClasses().find(window);
  if (own != OwnClasses().end())
    return UiControlClass{own->second, static_cast<DWORD>(WS_CHILD) | CommonBits(window), true};
  if (window->IsTopLevel()) {
    bool dialog = Is<wxDialog>(window);
    DWORD style = static_cast<DWORD>(dialog ? WS_POPUP : WS_OVERLAPPED) | FrameBits(window) | CommonBits(window);
    return UiControlClass{dialog ? L"#32770" : L"VlFrameWindow", style, true};
  }
  for (const Kind& k : kKinds)
    if (k.is(window)) {
      DWORD style = k.className ? static_cast<DWORD>(WS_CHILD) | k.bits(window) | CommonBits(window) : 0;
      return UiControlClass{k.className, style, k.container};
    }
  return UiControlClass{L"VlWindow", static_cast<DWORD>(WS_CHILD) | CommonBits(window), true};
}

std::wstring UiWindowText(wxWindow* w) {
  if (!w) return std::wstring();
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(w)) return top->GetTitle().ToStdWstring();
  if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
    return edit->HasFlag(wxTE_PASSWORD) ? std::wstring() : edit->GetValue().ToStdWstring();
  if (auto* combo = dynamic_cast<wxComboBox*>(w)) return combo->GetValue().ToStdWstring();
  if (auto* choice = dynamic_cast<wxChoice*>(w)) return choice->GetStringSelection().ToStdWstring();
  if (dynamic_cast<wxControlWithItems*>(w) || dynamic_cast<wxListCtrl*>(w) || dynamic_cast<wxTreeCtrl*>(w) ||
      dynamic_cast<wxNotebook*>(w))
    return std::wstring();
  return w->GetLabel().ToStdWstring();
}

RECT UiScreenRectOf(wxWindow* w) {
  wxRect r = w->GetScreenRect();
  RECT rect{r.x, r.y, r.x + r.width, r.y + r.height};
  if (!w->IsTopLevel()) return rect;
  // GTK is already loaded by wx; it is reached by name so no GTK development files are needed.
  typedef void* (*GetWindow)(void*);
  typedef void (*FrameExtents)(void*, int*);
  static void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  static auto getWindow = gtk ? reinterpret_cast<GetWindow>(dlsym(gtk, "gtk_widget_get_window")) : nullptr;
  static auto frameExtents = gtk ? reinterpret_cast<FrameExtents>(dlsym(gtk, "gdk_window_get_frame_extents")) : nullptr;
  void* gdkWindow = getWindow && w->GetHandle() ? getWindow(w->GetHandle()) : nullptr;
  if (!gdkWindow || !frameExtents) return rect;
  int extents[4] = {0, 0, 0, 0};  // x, y, width, height
  frameExtents(gdkWindow, extents);
  if (extents[2] <= 0 || extents[3] <= 0) return rect;
  return RECT{extents[0], extents[1], extents[0] + extents[2], extents[1] + extents[3]};
}
