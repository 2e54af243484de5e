// The control messages a wx control answers through its handle, one handler per kind,
// found through a table: texts, check states, list and combo items and selections,
// list-view, tree-view, tab, toolbar, up-down and date-time reads, and the WM_COMMAND
// notifications that raise the control's own wx event.
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>

#include "platform/ui/controlclass.h"
#include "platform/ui/controlwindows.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/itemlist.h"
#include "platform/ui/windowmap.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

// A list or combo item text into a buffer whose size the sender does not tell: as much
// as the layer's carried room holds.
constexpr size_t kItemRoomChars = 65536;

// The room of a structure's text buffer.
size_t RoomOf(int capacity) { return capacity > 0 ? static_cast<size_t>(capacity) : 0; }

LRESULT CopyOut(const wxString& value, LPWSTR buffer, size_t room) {
  std::wstring text = value.ToStdWstring();
  if (!buffer) return static_cast<LRESULT>(text.size());
  if (room == 0) return 0;
  size_t n = std::min(text.size(), room - 1);
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
  return static_cast<LRESULT>(n);
}

void Raise(wxWindow* w, wxEventType type, int value = 0, const wxString& text = wxString()) {
  wxCommandEvent e(type, w->GetId());
  e.SetEventObject(w);
  e.SetInt(value);
  e.SetString(text);
  w->HandleWindowEvent(e);
}

// A click as the user makes it: the state changes, then the control's event.
void Click(wxWindow* w) {
  if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
    wxCheckBoxState next = check->Get3StateValue() == wxCHK_UNCHECKED ? wxCHK_CHECKED : wxCHK_UNCHECKED;
    check->Set3StateValue(next);
    Raise(w, wxEVT_CHECKBOX, next);
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
    radio->SetValue(true);
    Raise(w, wxEVT_RADIOBUTTON, 1);
  } else if (dynamic_cast<wxButton*>(w)) {
    Raise(w, wxEVT_BUTTON);
  }
}

void SelectionChanged(wxWindow* w) {
  if (auto* combo = dynamic_cast<wxComboBox*>(w))
    Raise(w, wxEVT_COMBOBOX, combo->GetSelection(), combo->GetStringSelection());
  else if (auto* choice = dynamic_cast<wxChoice*>(w))
    Raise(w, wxEVT_CHOICE, choice->GetSelection(), choice->GetStringSelection());
  else if (auto* list = dynamic_cast<wxListBox*>(w)) {
    wxArrayInt selected;
    list->GetSelections(selected);
    int first = selected.empty() ? wxNOT_FOUND : selected[0];
    Raise(w, wxEVT_LISTBOX, first, first == wxNOT_FOUND ? wxString() : list->GetString(first));
  }
}

// WM_COMMAND to a parent: the notification names the control by its handle; without one
// it is a menu or accelerator command of the window itself.
// VLM_GETITEMTEXT: the item's text whole into the sender's string.
LRESULT GiveWhole(const wxString& text, LPARAM lParam) {
  auto* out = reinterpret_cast<std::wstring*>(lParam);
  *out = text.ToStdWstring();
  return static_cast<LRESULT>(out->size());
}

BOOL Notify(wxWindow* parent, WPARAM wParam, LPARAM lParam) {
  WORD code = HIWORD(wParam);
  if (!lParam) {
    wxCommandEvent e(wxEVT_MENU, LOWORD(wParam));
    e.SetEventObject(parent);
    parent->HandleWindowEvent(e);
    return TRUE;
  }
  wxWindow* control = UiWindowFromHandle(reinterpret_cast<HWND>(lParam));
  if (!control) return FALSE;
  if (code == BN_CLICKED && dynamic_cast<wxControl*>(control) && !dynamic_cast<wxControlWithItems*>(control) &&
      !dynamic_cast<wxTextCtrl*>(control))
    Click(control);
  else if (code == LBN_SELCHANGE && dynamic_cast<wxControlWithItems*>(control))
    SelectionChanged(control);
  else if (code == EN_CHANGE && dynamic_cast<wxTextCtrl*>(control))
    Raise(control, wxEVT_TEXT, 0, static_cast<wxTextCtrl*>(control)->GetValue());
  return TRUE;
}

// ---- texts and buttons -----------------------------------------------------------

BOOL AnswerCommon(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_GETTEXT: *result = CopyOut(UiWindowText(w), reinterpret_cast<LPWSTR>(lParam), wParam); return TRUE;
    case WM_GETTEXTLENGTH: *result = static_cast<LRESULT>(UiWindowText(w).size()); return TRUE;
    case WM_SETTEXT: {
      if (!lParam) return FALSE;
      std::wstring text = reinterpret_cast<LPCWSTR>(lParam);
      if (auto* top = dynamic_cast<wxTopLevelWindow*>(w))
        top->SetTitle(text);
      else
        SetControlText(w, text);
      *result = TRUE;
      // The table keeps the text too, except a password's.
      return w->HasFlag(wxTE_PASSWORD) && dynamic_cast<wxTextCtrl*>(w);
    }
    case WM_COMMAND: *result = 0; return Notify(w, wParam, lParam);
    case WM_ACTIVATE:
      // SetForegroundWindow from anywhere: the wx window comes up and takes the focus.
      if (LOWORD(wParam) != WA_INACTIVE && w->IsTopLevel()) {
        w->Raise();
        if (!wxWindow::FindFocus() || wxGetTopLevelParent(wxWindow::FindFocus()) != w) w->SetFocus();
      }
      return FALSE;
    default: return FALSE;
  }
}

BOOL AnswerButton(wxWindow* w, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  auto* check = dynamic_cast<wxCheckBox*>(w);
  auto* radio = dynamic_cast<wxRadioButton*>(w);
  switch (message) {
    case BM_GETCHECK:
      *result = check ? check->Get3StateValue() : radio && radio->GetValue() ? BST_CHECKED : BST_UNCHECKED;
      return TRUE;
    case BM_SETCHECK:
      if (check && (wParam != BST_INDETERMINATE || check->Is3State()))
        check->Set3StateValue(static_cast<wxCheckBoxState>(wParam));
      if (radio) radio->SetValue(wParam == BST_CHECKED);
      *result = 0;
      return TRUE;
    case BM_CLICK:
      Click(w);
      *result = 0;
      return TRUE;
    default: return FALSE;
  }
}

// ---- list boxes and combo boxes -----------------------------------------------------

bool StartsWithNoCase(const wxString& item, const wxString& prefix) {
  return item.Length() >= prefix.Length() && item.Left(prefix.Length()).IsSameAs(prefix, false);
}

// The first item after `after` (-1: from the start) that matches, going round once.
int FindItem(wxItemContainerImmutable* items, WPARAM after, LPCWSTR text, bool exact) {
  if (!text) return wxNOT_FOUND;
  int count = static_cast<int>(items->GetCount());
  int start = static_cast<int>(static_cast<LONG>(after));
  if (start < -1 || start >= count) start = -1;
  wxString wanted(text);
  for (int step = 1; step <= count; ++step) {
    int i = (start + step) % count;
    wxString item = items->GetString(i);
    if (exact ? item.IsSameAs(wanted, false) : StartsWithNoCase(item, wanted)) return i;
  }
  return wxNOT_FOUND;
}

bool ValidIndex(wxItemContainerImmutable* items, WPARAM index) {
  return static_cast<LONG>(index) >= 0 && index < items->GetCount();
}

bool MultipleSelection(wxWindow* w) {
  return dynamic_cast<wxListBox*>(w) && (w->HasFlag(wxLB_MULTIPLE) || w->HasFlag(wxLB_EXTENDED));
}

int CurrentSelection(wxControlWithItems* items) {
  if (auto* list = dynamic_cast<wxListBox*>(items)) {
    wxArrayInt selected;
    list->GetSelections(selected);
    return selected.empty() ? wxNOT_FOUND : selected[0];
  }
  return items->GetSelection();
}

BOOL AnswerItems(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* items = dynamic_cast<wxControlWithItems*>(w);
  auto* list = dynamic_cast<wxListBox*>(w);
  // Combo messages take the list's numbers from here on.
  switch (message) {
    case CB_GETCOUNT: message = LB_GETCOUNT; break;
    case CB_GETLBTEXT: message = LB_GETTEXT; break;
    case CB_GETLBTEXTLEN: message = LB_GETTEXTLEN; break;
    case CB_GETCURSEL: message = LB_GETCURSEL; break;
    case CB_SETCURSEL: message = LB_SETCURSEL; break;
    case CB_SELECTSTRING: message = LB_SELECTSTRING; break;
    case CB_FINDSTRING: message = LB_FINDSTRING; break;
    case CB_FINDSTRINGEXACT: message = LB_FINDSTRINGEXACT; break;
    case CB_ADDSTRING: message = LB_ADDSTRING; break;
    case CB_INSERTSTRING: message = LB_INSERTSTRING; break;
    default: break;
  }
  switch (message) {
    case LB_GETCOUNT: *result = static_cast<LRESULT>(items->GetCount()); return TRUE;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
      if (!ValidIndex(items, wParam))
        *result = LB_ERR;
      else if (message == LB_GETTEXTLEN)
        *result = static_cast<LRESULT>(items->GetString(wParam).ToStdWstring().size());
      else
        *result = CopyOut(items->GetString(wParam), reinterpret_cast<LPWSTR>(lParam), kItemRoomChars);
      return TRUE;
    case VLM_GETITEMTEXT:
      *result = ValidIndex(items, wParam) && lParam ? GiveWhole(items->GetString(wParam), lParam) : LB_ERR;
      return TRUE;
    case LB_GETCURSEL: *result = CurrentSelection(items); return TRUE;
    case LB_SETCURSEL:
      if (MultipleSelection(w)) {
        *result = LB_ERR;
      } else if (!ValidIndex(items, wParam)) {
        items->SetSelection(wxNOT_FOUND);
        *result = LB_ERR;
      } else {
        items->SetSelection(static_cast<int>(wParam));
        *result = static_cast<LRESULT>(wParam);
      }
      return TRUE;
    case LB_SELECTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      int found = FindItem(items, wParam, reinterpret_cast<LPCWSTR>(lParam), message == LB_FINDSTRINGEXACT);
      if (found != wxNOT_FOUND && message == LB_SELECTSTRING) items->SetSelection(found);
      *result = found == wxNOT_FOUND ? LB_ERR : found;
      return TRUE;
    }
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      if (!lParam) return FALSE;
      wxString text(reinterpret_cast<LPCWSTR>(lParam));
      bool append = message == LB_ADDSTRING || static_cast<LONG>(wParam) < 0 || wParam >= items->GetCount();
      *result = append ? items->Append(text) : items->Insert(text, static_cast<unsigned>(wParam));
      return TRUE;
    }
    case LB_GETSEL:
      *result = !list || !ValidIndex(items, wParam) ? LB_ERR : list->IsSelected(static_cast<int>(wParam)) ? 1 : 0;
      return TRUE;
    case LB_SETSEL: {
      if (!MultipleSelection(w)) {
        *result = LB_ERR;
        return TRUE;
      }
      int index = static_cast<int>(static_cast<LONG>(lParam));
      if (index == -1) {
        for (unsigned i = 0; i < items->GetCount(); ++i) wParam ? list->SetSelection(i) : list->Deselect(i);
      } else if (index >= 0 && static_cast<unsigned>(index) < items->GetCount()) {
        wParam ? list->SetSelection(index) : list->Deselect(index);
      } else {
        *result = LB_ERR;
        return TRUE;
      }
      *result = 0;
      return TRUE;
    }
    case LB_GETSELCOUNT:
    case LB_GETSELITEMS: {
      if (!MultipleSelection(w)) {
        *result = LB_ERR;
        return TRUE;
      }
      wxArrayInt selected;
      list->GetSelections(selected);
      std::sort(selected.begin(), selected.end());
      if (message == LB_GETSELCOUNT) {
        *result = static_cast<LRESULT>(selected.size());
        return TRUE;
      }
      auto* out = reinterpret_cast<int*>(lParam);
      size_t n = out ? std::min(selected.size(), static_cast<size_t>(wParam)) : 0;
      std::copy(selected.begin(), selected.begin() + static_cast<long>(n), out);
      *result = static_cast<LRESULT>(n);
      return TRUE;
    }
    default: return FALSE;
  }
}

// ---- list views, tree views, tabs, toolbars, up-downs, date pickers --------------------

BOOL AnswerListView(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* view = static_cast<wxListCtrl*>(w);
  long index = static_cast<long>(static_cast<LONG>(wParam));
  bool valid = index >= 0 && index < view->GetItemCount();
  switch (message) {
    case LVM_GETITEMCOUNT: *result = view->GetItemCount(); return TRUE;
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || !valid || item->cchTextMax <= 0) {
        *result = 0;
        return TRUE;
      }
      wxString text = item->iSubItem >= 0 && item->iSubItem < view->GetColumnCount()
                          ? view->GetItemText(index, item->iSubItem)
                          : wxString();
      *result = CopyOut(text, item->pszText, RoomOf(item->cchTextMax));
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      *result = valid ? view->GetItemState(index, static_cast<long>(lParam) & (LVIS_SELECTED | LVIS_FOCUSED)) : 0;
      return TRUE;
    case VLM_GETITEMTEXT: *result = valid && lParam ? GiveWhole(view->GetItemText(index), lParam) : LB_ERR; return TRUE;
    default: return FALSE;
  }
}

// Tree items travel as numbers this process mints, one per wx item, never reused.
struct TreeIds {
  std::map<uintptr_t, wxTreeItemId> items;
  std::map<void*, uintptr_t> numbers;
  uintptr_t next = 1;
};
std::map<wxWindow*, TreeIds> g_treeIds;

uintptr_t NumberOf(wxWindow* w, const wxTreeItemId& id) {
  if (!id.IsOk()) return 0;
  TreeIds& t = g_treeIds[w];
  auto it = t.numbers.find(id.GetID());
  if (it != t.numbers.end()) return it->second;
  uintptr_t n = t.next++;
  t.numbers[id.GetID()] = n;
  t.items[n] = id;
  return n;
}

// The wx item of a number, when it is still in the tree.
wxTreeItemId ItemOf(wxTreeCtrl* tree, uintptr_t number) {
  TreeIds& t = g_treeIds[tree];
  auto it = t.items.find(number);
  if (it == t.items.end()) return wxTreeItemId();
  // An item deleted since would be a dangling pointer: look for it from the root.
  std::vector<wxTreeItemId> pending{tree->GetRootItem()};
  while (!pending.empty()) {
    wxTreeItemId id = pending.back();
    pending.pop_back();
    if (!id.IsOk()) continue;
    if (id == it->second) return id;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = tree->GetFirstChild(id, cookie); c.IsOk(); c = tree->GetNextChild(id, cookie))
      pending.push_back(c);
  }
  t.numbers.erase(it->second.GetID());
  t.items.erase(it);
  return wxTreeItemId();
}

BOOL AnswerTreeView(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* tree = static_cast<wxTreeCtrl*>(w);
  bool hiddenRoot = tree->HasFlag(wxTR_HIDE_ROOT);
  switch (message) {
    case TVM_GETNEXTITEM: {
      wxTreeItemId from = ItemOf(tree, static_cast<uintptr_t>(lParam)), found;
      wxTreeItemIdValue cookie;
      switch (wParam) {
        case TVGN_ROOT:
          found = hiddenRoot && tree->GetRootItem().IsOk() ? tree->GetFirstChild(tree->GetRootItem(), cookie)
                                                           : tree->GetRootItem();
          break;
        case TVGN_CARET: found = tree->HasFlag(wxTR_MULTIPLE) ? tree->GetFocusedItem() : tree->GetSelection(); break;
        case TVGN_NEXT:
          if (from.IsOk()) found = tree->GetNextSibling(from);
          break;
        case TVGN_PREVIOUS:
          if (from.IsOk()) found = tree->GetPrevSibling(from);
          break;
        case TVGN_CHILD:
          if (from.IsOk()) found = tree->GetFirstChild(from, cookie);
          break;
        case TVGN_PARENT:
          if (from.IsOk()) found = tree->GetItemParent(from);
          if (hiddenRoot && found == tree->GetRootItem()) found = wxTreeItemId();
          break;
        default: break;
      }
      *result = static_cast<LRESULT>(NumberOf(w, found));
      return TRUE;
    }
    case TVM_GETITEMW: {
      auto* item = reinterpret_cast<TVITEMW*>(lParam);
      wxTreeItemId id = item ? ItemOf(tree, reinterpret_cast<uintptr_t>(item->hItem)) : wxTreeItemId();
      if (!id.IsOk()) {
        *result = FALSE;
        return TRUE;
      }
      if (item->mask & TVIF_TEXT) CopyOut(tree->GetItemText(id), item->pszText, RoomOf(item->cchTextMax));
      if (item->mask & TVIF_STATE)
        item->state =
            ((tree->IsSelected(id) ? TVIS_SELECTED : 0) | (tree->IsExpanded(id) ? TVIS_EXPANDED : 0)) & item->stateMask;
      if (item->mask & TVIF_CHILDREN) item->cChildren = tree->ItemHasChildren(id) ? 1 : 0;
      *result = TRUE;
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL AnswerTabs(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* tabs = static_cast<wxNotebook*>(w);
  switch (message) {
    case TCM_GETCURSEL: *result = tabs->GetSelection(); return TRUE;
    case TCM_GETITEMCOUNT: *result = static_cast<LRESULT>(tabs->GetPageCount()); return TRUE;
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      if (!item || static_cast<LONG>(wParam) < 0 || wParam >= tabs->GetPageCount()) {
        *result = FALSE;
        return TRUE;
      }
      if (item->mask & TCIF_TEXT) CopyOut(tabs->GetPageText(wParam), item->pszText, RoomOf(item->cchTextMax));
      *result = TRUE;
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL AnswerToolbar(wxWindow* w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* bar = static_cast<wxToolBar*>(w);
  switch (message) {
    case TB_BUTTONCOUNT: *result = static_cast<LRESULT>(bar->GetToolsCount()); return TRUE;
    case TB_GETBUTTONTEXTW: {
      wxToolBarToolBase* tool = bar->FindById(static_cast<int>(wParam));
      *result = tool ? CopyOut(tool->GetLabel(), reinterpret_cast<LPWSTR>(lParam), kItemRoomChars) : -1;
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL AnswerUpDown(wxWindow* w, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != UDM_GETBUDDY) return FALSE;
  // Its buddy is the text control made just before it, as a template lays them out.
  *result = 0;
  wxWindow* before = nullptr;
  for (wxWindow* sibling : w->GetParent()->GetChildren()) {
    if (sibling == w) break;
    before = sibling;
  }
  if (dynamic_cast<wxTextCtrl*>(before)) *result = reinterpret_cast<LRESULT>(UiEnsureControlHandle(before));
  return TRUE;
}

BOOL AnswerDatePicker(wxWindow* w, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != DTM_GETSYSTEMTIME) return FALSE;
  wxDateTime value = static_cast<wxDatePickerCtrl*>(w)->GetValue();
  auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
  if (!value.IsValid() || !out) {
    *result = value.IsValid() ? GDT_ERROR : GDT_NONE;
    return TRUE;
  }
  out->wYear = static_cast<WORD>(value.GetYear());
  out->wMonth = static_cast<WORD>(value.GetMonth() + 1);
  out->wDayOfWeek = static_cast<WORD>(value.GetWeekDay());
  out->wDay = static_cast<WORD>(value.GetDay());
  out->wHour = static_cast<WORD>(value.GetHour());
  out->wMinute = static_cast<WORD>(value.GetMinute());
  out->wSecond = static_cast<WORD>(value.GetSecond());
  out->wMilliseconds = static_cast<WORD>(value.GetMillisecond());
  *result = GDT_VALID;
  return TRUE;
}

typedef BOOL (*Answer)(wxWindow*, UINT, WPARAM, LPARAM, LRESULT*);
struct KindAnswer {
  bool (*is)(wxWindow*);
  Answer answer;
};

template <class T>
bool IsKind(wxWindow* w) {
  return dynamic_cast<T*>(w) != nullptr;
}
bool IsButtonLike(wxWindow* w) { return IsKind<wxButton>(w) || IsKind<wxCheckBox>(w) || IsKind<wxRadioButton>(w); }

BOOL AnswerItemList(wxWindow* w, UINT message, WPARAM, LPARAM, LRESULT* result) {
  if (message != LVM_GETITEMCOUNT) return FALSE;
  *result = dynamic_cast<IUiItemList*>(w)->UiItemCount();
  return TRUE;
}
bool IsItemList(wxWindow* w) { return dynamic_cast<IUiItemList*>(w) != nullptr; }

const KindAnswer kAnswers[] = {
    {IsButtonLike, AnswerButton},         {IsKind<wxControlWithItems>, AnswerItems},
    {IsKind<wxListCtrl>, AnswerListView}, {IsKind<wxTreeCtrl>, AnswerTreeView},
    {IsKind<wxNotebook>, AnswerTabs},     {IsKind<wxToolBar>, AnswerToolbar},
    {IsKind<wxSpinButton>, AnswerUpDown}, {IsKind<wxDatePickerCtrl>, AnswerDatePicker},
    {IsItemList, AnswerItemList},
};

}  // namespace

BOOL UiAnswerControlMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (!window || window->IsBeingDeleted() || UiControlsSyncing()) return FALSE;
  for (const KindAnswer& k : kAnswers)
    if (k.is(window)) {
      if (k.answer(window, message, wParam, lParam, result)) return TRUE;
      break;
    }
  return AnswerCommon(window, message, wParam, lParam, result);
}

void UiForgetControlState(wxWindow* window) { g_treeIds.erase(window); }
