#include "client/win/osprel/windowattributes.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <vector>

#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "platform/com/bstr.h"
#include "platform/input/input.h"
#include "platform/user/commctrl.h"
#include "platform/user/oleacc.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

const wchar_t kNotImplemented[] = L"未实现";

namespace {

constexpr UINT kSendMs = 1000;
constexpr UINT kLongSendMs = 5000;  // texts and tree walks, which once waited without bound
constexpr int kTitleChars = 256;
constexpr int kTextChars = 512;
constexpr size_t kAccNameChars = 99;
constexpr int kMaxMenuDepth = 64;

std::wstring Lower(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

std::wstring Format(const wchar_t* format, long value) {
  wchar_t buffer[32];
  swprintf(buffer, 32, format, value);
  return buffer;
}
std::wstring Dec(long value) { return Format(L"%ld", value); }
std::wstring Hex(DWORD value) { return Format(L"%lX", static_cast<long>(value)); }
std::wstring Bool(bool value) { return value ? L"True" : L"False"; }

std::wstring ClassOf(HWND h) {
  wchar_t name[kTitleChars] = {};
  GetClassName(h, name, kTitleChars);
  return name;
}
bool IsClass(HWND h, const wchar_t* name) { return Lower(ClassOf(h)) == Lower(name); }

// One send with the time-out; false (and the line logged) when it fails.
bool Ask(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, const wchar_t* failure, UINT ms = kSendMs) {
  DWORD_PTR r = 0;
  if (!SendMessageTimeout(h, msg, wParam, lParam, SMTO_ABORTIFHUNG, ms, &r)) {
    VL_LOG_ERROR(failure);
    return false;
  }
  *result = static_cast<LRESULT>(r);
  return true;
}

std::wstring TextOf(HWND h, const wchar_t* failure = L"SendMessageTimeout WM_GETTEXT Failed.") {
  // Most texts fit the first buffer: one send. A full buffer may have cut the text, so
  // then the length is asked and the text read whole.
  constexpr size_t kFirstTry = 512;
  std::vector<wchar_t> buffer(kFirstTry, L'\0');
  LRESULT n = 0;
  if (!Ask(h, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), &n, failure, kLongSendMs))
    return std::wstring();
  if (n >= 0 && static_cast<size_t>(n) < kFirstTry - 1) return std::wstring(buffer.data(), static_cast<size_t>(n));
  LRESULT length = 0;
  if (!Ask(h, WM_GETTEXTLENGTH, 0, 0, &length, failure, kLongSendMs) || length < 0) return std::wstring();
  buffer.assign(static_cast<size_t>(length) + 1, L'\0');
  if (!Ask(h, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), &n, failure, kLongSendMs))
    return std::wstring();
  return std::wstring(buffer.data(), static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(n, length))));
}

// An item of a list box, combo box or list view, whole, in one send.
bool ItemText(HWND h, int index, std::wstring* text, const wchar_t* failure) {
  if (VlGetItemText(h, index, text, kSendMs)) return true;
  VL_LOG_ERROR(failure);
  return false;
}

enum class ListKind { kNone, kCombo, kList, kListView };
ListKind ListKindOf(HWND h) {
  std::wstring c = Lower(ClassOf(h));
  if (c == L"combobox" || c == L"comboboxex32") return ListKind::kCombo;
  if (c == L"listbox") return ListKind::kList;
  if (c == L"syslistview32") return ListKind::kListView;
  return ListKind::kNone;
}

bool ItemCount(HWND h, ListKind kind, LRESULT* count) {
  switch (kind) {
    case ListKind::kCombo: return Ask(h, CB_GETCOUNT, 0, 0, count, L"SendMessageTimeout CB_GETCOUNT Failed.");
    case ListKind::kList: return Ask(h, LB_GETCOUNT, 0, 0, count, L"SendMessageTimeout LB_GETCOUNT Failed.");
    case ListKind::kListView:
      return Ask(h, LVM_GETITEMCOUNT, 0, 0, count, L"SendMessageTimeout LVM_GETITEMCOUNT Failed.");
    default: return false;
  }
}

const wchar_t* ItemFailure(ListKind kind) {
  switch (kind) {
    case ListKind::kCombo: return L"SendMessageTimeout CB_GETLBTEXT Failed.";
    case ListKind::kList: return L"SendMessageTimeout LB_GETTEXT Failed.";
    default: return L"SendMessageTimeout LVM_GETITEMTEXT Failed.";
  }
}

std::wstring AllItems(HWND h) {
  ListKind kind = ListKindOf(h);
  LRESULT count = 0;
  if (kind == ListKind::kNone || !ItemCount(h, kind, &count)) return std::wstring();
  std::wstring all;
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item;
    if (!ItemText(h, static_cast<int>(i), &item, ItemFailure(kind))) break;
    all += item + L"\r\n";
  }
  return all;
}

std::wstring ItemsCount(HWND h) {
  LRESULT count = 0;
  ListKind kind = ListKindOf(h);
  return kind != ListKind::kNone && ItemCount(h, kind, &count) ? Dec(static_cast<long>(count)) : std::wstring();
}

std::wstring TreeItemText(HWND tree, LRESULT item) {
  wchar_t text[kTextChars] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = reinterpret_cast<HTREEITEM>(item);
  tv.pszText = text;
  tv.cchTextMax = kTextChars;
  LRESULT ok = 0;
  Ask(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv), &ok, L"SendMessageTimeout TVM_GETITEM Failed.",
      kLongSendMs);
  return text;
}

std::wstring Selection(HWND h) {
  std::wstring c = Lower(ClassOf(h));
  LRESULT r = 0;
  if (c == L"toolbarwindow32") return L"0";
  if (c == L"combobox" || c == L"comboboxex32") {
    if (!Ask(h, CB_GETCURSEL, 0, 0, &r, L"SendMessageTimeout CB_GETCURSEL Failed.") || r < 0) return std::wstring();
    std::wstring item;
    return ItemText(h, static_cast<int>(r), &item, L"SendMessageTimeout CB_GETLBTEXT Failed.") ? item : std::wstring();
  }
  if (c == L"listbox") {
    DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    if (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
      LRESULT n = 0;
      if (!Ask(h, LB_GETSELCOUNT, 0, 0, &n, L"SendMessageTimeout LB_GETSELCOUNT Failed.") || n <= 0)
        return std::wstring();
      std::vector<int> indexes(static_cast<size_t>(n), -1);
      if (!Ask(h, LB_GETSELITEMS, indexes.size(), reinterpret_cast<LPARAM>(indexes.data()), &r,
               L"SendMessageTimeout LB_GETSELITEMS Failed.") ||
          r == LB_ERR)
        return std::wstring();
      std::wstring joined;
      for (LRESULT i = 0; i < std::min<LRESULT>(r, n); ++i) {
        std::wstring item;
        if (!ItemText(h, indexes[static_cast<size_t>(i)], &item, L"SendMessageTimeout LB_GETTEXT Failed.")) break;
        joined += (i ? L";" : L"") + item;
      }
      return joined;
    }
    if (!Ask(h, LB_GETCURSEL, 0, 0, &r, L"SendMessageTimeout LB_GETCURSEL Failed.") || r < 0) return std::wstring();
    std::wstring item;
    return ItemText(h, static_cast<int>(r), &item, L"SendMessageTimeout LB_GETTEXT Failed.") ? item : std::wstring();
  }
  if (c == L"syslistview32") {
    LRESULT count = 0;
    if (!Ask(h, LVM_GETITEMCOUNT, 0, 0, &count, L"SendMessageTimeout LVM_GETITEMCOUNT Failed.")) return std::wstring();
    std::wstring joined;
    for (LRESULT i = 0; i < count; ++i) {
      LRESULT state = 0;
      if (!Ask(h, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED, &state,
               L"SendMessageTimeout LVM_GETITEMSTATE Failed."))
        break;
      if (!(state & LVIS_SELECTED)) continue;
      std::wstring item;
      if (!ItemText(h, static_cast<int>(i), &item, L"SendMessageTimeout LVM_GETITEMTEXT Failed.")) break;
      joined += item + L";";
    }
    if (!joined.empty() && joined.back() == L';') joined.pop_back();
    return joined;
  }
  if (c == L"systreeview32") {
    LRESULT item = 0;
    if (!Ask(h, TVM_GETNEXTITEM, TVGN_CARET, 0, &item, L"SendMessageTimeout TVM_GETNEXTITEM Failed.", kLongSendMs) ||
        !item)
      return std::wstring();
    std::wstring path = TreeItemText(h, item);
    for (int depth = 0; depth < 4096; ++depth) {
      LRESULT parent = 0;
      if (!Ask(h, TVM_GETNEXTITEM, TVGN_PARENT, item, &parent, L"SendMessageTimeout TVM_GETNEXTITEM Failed.",
               kLongSendMs) ||
          !parent)
        break;
      path = TreeItemText(h, parent) + L";" + path;
      item = parent;
    }
    return path;
  }
  if (c == L"systabcontrol32") {
    if (!Ask(h, TCM_GETCURSEL, 0, 0, &r, L"SendMessageTimeout TCM_GETCURSEL Failed.") || r < 0) return std::wstring();
    wchar_t text[kTextChars] = {};
    TCITEMW tc{};
    tc.mask = TCIF_TEXT;
    tc.pszText = text;
    tc.cchTextMax = kTextChars;
    LRESULT ok = 0;
    if (!Ask(h, TCM_GETITEMW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&tc), &ok,
             L"SendMessageTimeout TCM_GETITEM Failed."))
      return std::wstring();
    return text;
  }
  return std::wstring();
}

std::wstring Checked(HWND h) {
  LRESULT r = 0;
  if (!Ask(h, BM_GETCHECK, 0, 0, &r, L"SendMessageTimeout BM_GETCHECK Failed.")) return std::wstring();
  switch (r) {
    case BST_UNCHECKED: return L"OFF";
    case BST_CHECKED: return L"ON";
    case BST_INDETERMINATE: return L"DIMMED";
    default: return std::wstring();
  }
}

// A picker showing no date has neither date nor time.
std::wstring DateOrTime(HWND h, bool date) {
  SYSTEMTIME t{};
  LRESULT r = 0;
  if (!Ask(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t), &r, L"SendMessageTimeout MCM_GETCURSEL Failed.") ||
      r != GDT_VALID)
    return std::wstring();
  wchar_t buffer[48];
  if (date)
    swprintf(buffer, 48, L"%d_%d_%d", t.wYear, t.wMonth, t.wDay);
  else
    swprintf(buffer, 48, L"%d_%d_%d", t.wHour, t.wMinute, t.wSecond);
  return buffer;
}

std::wstring Position(HWND h) {
  if (!IsClass(h, L"msctls_updown32")) return std::wstring();
  LRESULT buddy = 0;
  if (!Ask(h, UDM_GETBUDDY, 0, 0, &buddy, L"SendMessageTimeout UDM_GETBUDDY Failed.")) return std::wstring();
  HWND b = reinterpret_cast<HWND>(buddy);
  return IsWindow(b) ? TextOf(b) : std::wstring();
}

std::wstring ToolbarText(HWND h) {
  wchar_t text[kTextChars] = {};
  LRESULT r = 0;
  if (!Ask(h, TB_GETBUTTONTEXTW, 0, reinterpret_cast<LPARAM>(text), &r,
           L"SendMessageTimeout TB_GETBUTTONTEXT Failed.") ||
      r < 0)
    return std::wstring();
  return text;
}

// The label next to a control of a dialog: the nearest "Static" sibling at most 20
// pixels to its left or above it, earlier siblings winning ties.
std::wstring AttachedText(HWND h) {
  HWND parent = GetParent(h);
  if (!parent || !IsClass(parent, L"#32770")) return std::wstring();
  RECT control;
  if (!GetWindowRect(h, &control)) return std::wstring();
  int best = 32767;
  HWND chosen = nullptr;
  auto consider = [&](HWND sibling) {
    if (!IsClass(sibling, L"Static")) return;
    RECT label;
    if (!GetWindowRect(sibling, &label)) return;
    int d = std::abs(label.top - control.top);
    if (label.right < control.left && control.left - label.right <= 20 && d <= 20 && d < best) {
      chosen = sibling;
      best = d;
    }
    d = std::abs(label.left - control.left);
    if (label.bottom < control.top && control.top - label.bottom <= 20 && d <= 20 && d < best) {
      chosen = sibling;
      best = d;
    }
  };
  for (HWND s = GetWindow(h, GW_HWNDPREV); s; s = GetWindow(s, GW_HWNDPREV)) consider(s);
  for (HWND s = GetWindow(h, GW_HWNDNEXT); s; s = GetWindow(s, GW_HWNDNEXT)) consider(s);
  return chosen ? TextOf(chosen) : std::wstring();
}

// The menu path under the mouse cursor: item names from the item up to the menu bar or
// the context menu's root, which end the walk by role as well as by name.
std::wstring MenuPath() {
  POINT pt;
  if (!GetCursorPos(&pt)) return std::wstring();
  IAccessible* object = nullptr;
  VARIANT child;
  VariantInit(&child);
  if (FAILED(AccessibleObjectFromPoint(pt, &object, &child)) || !object) return std::wstring();
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  auto nameOf = [](IAccessible* a, const VARIANT& id) {
    BSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(a->get_accName(id, &name)) && name) text = std::wstring(BstrView(name)).substr(0, kAccNameChars);
    SysFreeString(name);
    return text.empty() ? std::wstring(L"NAMELESS") : text;
  };
  auto roleOf = [&self](IAccessible* a) {
    VARIANT role;
    VariantInit(&role);
    LONG r = SUCCEEDED(a->get_accRole(self, &role)) && role.vt == VT_I4 ? role.lVal : 0;
    VariantClear(&role);
    return r;
  };
  std::wstring path = nameOf(object, child);
  std::wstring previous = path;
  IAccessible* current = object;
  for (int depth = 0; depth < kMaxMenuDepth; ++depth) {
    IDispatch* up = nullptr;
    if (FAILED(current->get_accParent(&up)) || !up) break;
    IAccessible* parent = nullptr;
    up->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&parent));
    up->Release();
    if (!parent) break;
    if (parent == current) {
      parent->Release();
      break;
    }
    std::wstring name = nameOf(parent, self);
    LONG role = roleOf(parent);
    bool root = name == L"应用程序" || name == L"上下文" || role == ROLE_SYSTEM_MENUBAR ||
                (role == ROLE_SYSTEM_MENUPOPUP && name == L"NAMELESS");
    if (root) {
      parent->Release();
      break;
    }
    if (name != previous) path = name + L";" + path;
    previous = name;
    current->Release();
    current = parent;
  }
  current->Release();
  VariantClear(&child);
  return path;
}

// Answers from the window itself; `hwnd` is a window unless the row says otherwise.
typedef std::wstring (*Measure)(HWND h);

std::wstring Empty(HWND) { return std::wstring(); }
RECT RectOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}
DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)); }
DWORD ExStyle(HWND h) { return static_cast<DWORD>(GetWindowLong(h, GWL_EXSTYLE)); }
template <DWORD Bit>
std::wstring StyleBit(HWND h) {
  return Bool((Style(h) & Bit) != 0);
}
std::wstring Title(HWND h) {
  wchar_t title[kTitleChars] = {};
  GetWindowText(h, title, kTitleChars);
  return title;
}
// Against the parent; a top-level window (owned or not) has none.
std::wstring Relative(HWND h, bool horizontal) {
  HWND parent = (Style(h) & WS_CHILD) ? GetParent(h) : nullptr;
  if (!parent) return std::wstring();
  RECT r = RectOf(h), p = RectOf(parent);
  return Dec(horizontal ? r.left - p.left : r.top - p.top);
}
std::wstring Text(HWND h) { return IsClass(h, L"ToolbarWindow32") ? ToolbarText(h) : TextOf(h); }
// Focus is the window's own thread's; activation the display's.
std::wstring Focused(HWND h) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return Bool(GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &info) && info.hwndFocus == h);
}
std::wstring Foreground(HWND h) { return Bool(GetForegroundWindow() == h); }

struct Row {
  const wchar_t* name;
  Measure measure;
};

// In the order the names are compared; the first match wins.
const Row kRows[] = {
    {L"abs_x", [](HWND h) { return Dec(RectOf(h).left); }},
    {L"abs_y", [](HWND h) { return Dec(RectOf(h).top); }},
    {L"Class_Name", ClassOf},
    {L"enabled", [](HWND h) { return Bool(IsWindowEnabled(h)); }},
    {L"focused", Focused},
    {L"foreground", Foreground},
    {L"hasborder", StyleBit<0x00800000>},
    {L"hascaption", [](HWND h) { return Bool((Style(h) & 0x00C00000) != 0); }},
    {L"hashscroll", StyleBit<0x00100000>},
    {L"hassizebox", StyleBit<0x00040000>},
    {L"hassystemmenu", StyleBit<0x00080000>},
    {L"hasvscroll", StyleBit<0x00200000>},
    {L"height",
     [](HWND h) {
       RECT r = RectOf(h);
       return Dec(r.bottom - r.top);
     }},
    {L"hscrollpagesize", Empty},
    {L"hscrollposition", Empty},
    {L"hwnd", [](HWND h) { return Hex(static_cast<DWORD>(HandleToLong(h))); }},
    {L"index", Empty},
    {L"is child window", StyleBit<0x40000000>},
    {L"is owned window", Empty},
    {L"ismdichildwindow", Empty},
    {L"ispopupwindow", StyleBit<0x80000000>},
    {L"istoolwindow", Empty},
    {L"leftscrollbar", [](HWND h) { return Bool((ExStyle(h) & 0x00004000) != 0); }},
    {L"location", Empty},
    {L"maxhscrollpos", Empty},
    {L"maximizable", StyleBit<0x00010000>},
    {L"maximized", StyleBit<0x01000000>},
    {L"maxvscrollpos", Empty},
    {L"minhscrollpos", Empty},
    {L"minimizable", StyleBit<0x00020000>},
    {L"minimized", StyleBit<0x20000000>},
    {L"minvscrollpos", Empty},
    {L"nativeclass", ClassOf},
    {L"regexpwndclass", ClassOf},
    {L"regexpwndtitle", Title},
    {L"rightaligned", Empty},
    {L"righttoleftlayout", Empty},
    {L"righttoleftreading", Empty},
    {L"TestObjGenType", Empty},
    {L"TestObjName", Empty},
    {L"text", Text},
    {L"topmost", Empty},
    {L"visible", [](HWND h) { return Bool(IsWindowVisible(h)); }},
    {L"vscrollpagesize", Empty},
    {L"vscrollposition", Empty},
    {L"width",
     [](HWND h) {
       RECT r = RectOf(h);
       return Dec(r.right - r.left);
     }},
    {L"window id", [](HWND h) { return Dec(GetWindowLong(h, GWL_ID)); }},
    {L"windowextendedstyle", [](HWND h) { return Hex(ExStyle(h)); }},
    {L"windowstyle", [](HWND h) { return Hex(Style(h)); }},
    {L"x", [](HWND h) { return Relative(h, true); }},
    {L"y", [](HWND h) { return Relative(h, false); }},
    {L"attached_text", AttachedText},
    {L"checked", Checked},
    {L"date", [](HWND h) { return DateOrTime(h, true); }},
    {L"time", [](HWND h) { return DateOrTime(h, false); }},
    {L"all_items", AllItems},
    {L"items_count", ItemsCount},
    {L"selection", Selection},
    {L"column", Empty},
    {L"line", Empty},
    {L"maxscrollpos", Empty},
    {L"minscrollpos", Empty},
    {L"scrollpagesize", Empty},
    {L"scrollposition", Empty},
    {L"position", Position},
};

}  // namespace

std::wstring GetWindowAttribute(HWND hwnd, const std::wstring& name) {
  std::wstring wanted = Lower(name);
  CVlWindowReadScope oneRead;  // the window is looked up once for all the row reads
  if (wanted == L"menuobjtype") return std::wstring();
  if (wanted == L"menuvalue") return !hwnd || IsMenu(reinterpret_cast<HMENU>(hwnd)) ? MenuPath() : std::wstring();
  for (const Row& row : kRows) {
    if (Lower(row.name) != wanted) continue;
    return IsWindow(hwnd) ? row.measure(hwnd) : std::wstring();
  }
  return kNotImplemented;
}

int GetObjectType(HWND hwnd) { return GetObjectTypeByWin32Class(hwnd); }
