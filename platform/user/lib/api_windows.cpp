// Creating, destroying and changing windows, and the default window procedure.
#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/base/wide.h"
#include "platform/user/lib/broker_link.h"
#include "platform/user/lib/table.h"

using namespace vl_user;
using namespace vl_wire;

namespace {

constexpr UINT kOpTimeoutMs = 5000;
constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

uint32_t U(HWND h) { return static_cast<uint32_t>(HandleToLong(h)); }

bool TextTooLong(LPCWSTR text) { return text && WideToUtf8(text).size() > kMaxTextBytes; }

void NotifyZOrder(HWND h, HWND after) {
  uint32_t where = after == HWND_BOTTOM                                                      ? 1
                   : (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) ? 0
                                                                                             : U(after);
  Writer w(kZOrder);
  w.U32(U(h)).U32(where);
  CBrokerLink::Get().Notify(w.Finish());
}

void ForgetThreadFocus(HWND h) {
  if (auto q = CThreadQueue::CurrentIfAny()) {
    if (q->focus == h) q->focus = nullptr;
    if (q->active == h) q->active = nullptr;
  }
}

void DestroyTree(const std::shared_ptr<Window>& w) {
  HWND h = w->hwnd;
  SendMessage(h, WM_DESTROY, 0, 0);
  auto children =
      LocalWindowsWhere([](const Window& x, const void* p) { return x.parent == *static_cast<const HWND*>(p); }, &h);
  for (auto& child : children) {
    if (child->tid == GetCurrentThreadId()) {
      {
        std::lock_guard<std::mutex> lock(TableMutex());
        if (child->destroying) continue;
        child->destroying = true;
      }
      DestroyTree(child);
    } else {
      VlOp op{kOpDestroy, 0, 0, 0, 0, 0, 0, 0};
      RunOp(child->hwnd, op);
    }
  }
  SendMessage(h, WM_NCDESTROY, 0, 0);
  if (w->queue) w->queue->KillWindowTimers(h);
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    if (w->cls) --w->cls->windows;
  }
  RemoveLocalWindow(h);
  ForgetThreadFocus(h);
  Writer del(kDelete);
  del.U32(U(h));
  CBrokerLink::Get().Notify(del.Finish());
}

int CopyText(const std::wstring& text, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  size_t n = std::min(text.size(), static_cast<size_t>(maxCount - 1));
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

// ---- operations on a window of the calling thread -----------------------------------

BOOL ShowLocal(HWND h, int cmd) {
  auto w = OwnWindow(h);
  if (!w) return FALSE;
  RECT maxArea = DesktopRect();
  if (w->parent) GetClientRect(w->parent, &maxArea);
  bool wasVisible, visible, resized;
  RECT rect;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    DWORD old = w->style;
    wasVisible = (old & WS_VISIBLE) != 0;
    bool wasNormal = !(old & (WS_MINIMIZE | WS_MAXIMIZE));
    DWORD s = old;
    switch (cmd) {
      case SW_HIDE: s &= ~WS_VISIBLE; break;
      case SW_SHOWMINIMIZED:
      case SW_MINIMIZE:
      case SW_SHOWMINNOACTIVE:
      case SW_FORCEMINIMIZE: s = (s | WS_VISIBLE | WS_MINIMIZE) & ~WS_MAXIMIZE; break;
      case SW_SHOWMAXIMIZED: s = (s | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE; break;
      case SW_SHOWNORMAL:
      case SW_RESTORE: s = (s | WS_VISIBLE) & ~(WS_MINIMIZE | WS_MAXIMIZE); break;
      default:  // SW_SHOW, SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWDEFAULT
        s |= WS_VISIBLE;
        break;
    }
    resized = (old & (WS_MINIMIZE | WS_MAXIMIZE)) != (s & (WS_MINIMIZE | WS_MAXIMIZE));
    if (wasNormal && (s & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
    if ((s & WS_MAXIMIZE) && resized) {
      // Maximised: the whole screen, or the parent's client area for a child.
      RECT area = maxArea;
      w->rect = area;
    } else if (!wasNormal && !(s & (WS_MINIMIZE | WS_MAXIMIZE))) {
      w->rect = w->normal;
    }
    w->style = s;
    visible = (s & WS_VISIBLE) != 0;
    rect = w->rect;
  }
  PushWindow(h);
  if (visible != wasVisible) SendMessage(h, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  if (resized) {
    // WM_SIZE (from DefWindowProc) tells SIZE_MINIMIZED, SIZE_MAXIMIZED or SIZE_RESTORED.
    WINDOWPOS pos{h, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_NOZORDER};
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL SetPosLocal(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  auto w = OwnWindow(h);
  if (!w) return FALSE;
  bool wasVisible, visible, changed;
  RECT rect;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    RECT old = w->rect;
    RECT r = old;
    if (!(flags & SWP_NOMOVE)) {
      r.right += x - r.left;
      r.bottom += y - r.top;
      r.left = x;
      r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      r.right = r.left + std::max(cx, 0);
      r.bottom = r.top + std::max(cy, 0);
    }
    w->rect = r;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = r;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    visible = (w->style & WS_VISIBLE) != 0;
    if (!(flags & SWP_NOZORDER)) {
      if (after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
      if (after == HWND_NOTOPMOST || after == HWND_BOTTOM) w->exStyle &= ~WS_EX_TOPMOST;
    }
    changed = std::memcmp(&old, &r, sizeof r) != 0;
    rect = r;
  }
  PushWindow(h);
  if (!(flags & SWP_NOZORDER)) NotifyZOrder(h, after);
  if (visible != wasVisible) SendMessage(h, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  if (changed) {
    WINDOWPOS pos{h, after, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, flags};
    SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  }
  return TRUE;
}

BOOL EnableLocal(HWND h, BOOL enable) {
  auto w = OwnWindow(h);
  if (!w) return FALSE;
  bool wasDisabled;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  if (wasDisabled == !enable) return wasDisabled;
  PushWindow(h);
  SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL ForegroundLocal(HWND h) {
  if (!OwnWindow(h)) return FALSE;
  Writer fg(kSetForeground);
  fg.U32(U(h));
  CBrokerLink::Get().Notify(fg.Finish());
  NotifyZOrder(h, HWND_TOP);
  auto q = CThreadQueue::Current();
  HWND old = q->active;
  q->active = h;
  if (old && old != h && OwnWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
  SendMessage(h, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return TRUE;
}

LONG_PTR SetLongLocal(HWND h, int index, LONG_PTR value, bool* ok) {
  auto w = LocalWindow(h);
  *ok = w != nullptr;
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  bool push = true;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    switch (index) {
      case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        w->style = static_cast<DWORD>(value);
        break;
      case GWL_EXSTYLE:
        old = static_cast<LONG>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        break;
      case GWL_ID:
        old = w->id;
        w->id = value;
        break;
      case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        push = false;
        break;
      case GWLP_USERDATA:
        old = w->userdata;
        w->userdata = value;
        push = false;
        break;
      case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        push = false;
        break;
      case GWLP_HWNDPARENT:
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = reinterpret_cast<HWND>(value);
        break;
      default:
        if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
          *ok = false;
          SetLastError(ERROR_INVALID_INDEX);
          return 0;
        }
        std::memcpy(&old, &w->extra[static_cast<size_t>(index)], sizeof old);
        std::memcpy(&w->extra[static_cast<size_t>(index)], &value, sizeof value);
        push = false;
        break;
    }
  }
  if (index == GWLP_WNDPROC) BumpWindowGeneration();
  if (push) PushWindow(h);
  return old;
}

BOOL SetPlacementLocal(HWND h, const RECT& normal, UINT showCmd) {
  auto w = OwnWindow(h);
  if (!w) return FALSE;
  bool isNormal;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    w->normal = normal;
    isNormal = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
  }
  if (isNormal)
    SetPosLocal(h, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                SWP_NOZORDER | SWP_NOACTIVATE);
  ShowLocal(h, static_cast<int>(showCmd));
  return TRUE;
}

}  // namespace

namespace vl_user {

LRESULT ApplyOp(HWND h, const VlOp& op) {
  switch (op.code) {
    case kOpShow: return ShowLocal(h, op.a);
    case kOpSetPos:
      return SetPosLocal(h, reinterpret_cast<HWND>(static_cast<intptr_t>(op.value)), op.a, op.b, op.c, op.d,
                         static_cast<UINT>(op.e));
    case kOpEnable: return EnableLocal(h, op.a);
    case kOpForeground: return ForegroundLocal(h);
    case kOpSetLong: {
      bool ok;
      return SetLongLocal(h, op.a, static_cast<LONG_PTR>(op.value), &ok);
    }
    case kOpSetPlacement: return SetPlacementLocal(h, RECT{op.a, op.b, op.c, op.d}, static_cast<UINT>(op.e));
    case kOpDestroy: return DestroyWindow(h);
    case kOpThreadWindows: return HandleToLong(op.a == 0 ? GetFocus() : GetActiveWindow());
    default: return 0;
  }
}

LRESULT RunOp(HWND h, const VlOp& op) {
  DWORD_PTR r = 0;
  return SendMessageTimeout(h, VLM_OP, 0, reinterpret_cast<LPARAM>(&op), SMTO_ABORTIFHUNG, kOpTimeoutMs, &r)
             ? static_cast<LRESULT>(r)
             : 0;
}

}  // namespace vl_user

// ---- creation ----------------------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  auto cls = FindClass(className);
  if (!cls) {
    SetLastError(className && reinterpret_cast<uintptr_t>(className) >= 0x10000 && wcslen(className) > kMaxClassChars
                     ? ERROR_INVALID_PARAMETER
                     : ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (TextTooLong(windowName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool messageOnly = parent == HWND_MESSAGE;
  HWND realParent = nullptr, owner = nullptr;
  if (!messageOnly && (style & WS_CHILD)) {
    if (!parent || !LocalWindow(parent)) {  // children live in the process of their parent
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    realParent = parent;
  } else if (!messageOnly && parent) {
    if (!IsWindow(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    owner = GetAncestor(parent, GA_ROOT);
  }
  auto queue = CThreadQueue::Current();
  queue->EnsureEndpoint();
  uint32_t handle = CBrokerLink::Get().AllocHandle();
  if (!handle) return nullptr;

  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = kDefaultWidth;
    height = kDefaultHeight;
  }
  auto w = std::make_shared<Window>();
  w->hwnd = LongToHwnd(static_cast<LONG>(handle));
  w->tid = GetCurrentThreadId();
  w->queue = queue;
  w->cls = cls;
  w->proc = cls->proc;
  w->className = cls->name;
  w->text = windowName ? windowName : L"";
  w->style = style;
  w->exStyle = exStyle;
  w->id = (style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(menuOrId) : 0;
  w->parent = realParent;
  w->owner = owner;
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  w->normal = w->rect;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
  w->messageOnly = messageOnly;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    ++cls->windows;
  }
  AddLocalWindow(w);
  PushWindow(w->hwnd);

  CREATESTRUCT cs{param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                  windowName, className, exStyle};
  HWND h = w->hwnd;
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
      SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (LocalWindow(h)) DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  CBrokerLink::Get().Flush();  // the handle may leave the process at once (a command line)
  return h;
}

BOOL DestroyWindow(HWND h) {
  auto w = LocalWindow(h);
  if (!w) {
    SetLastError(IsWindow(h) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->tid != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    if (w->destroying) return TRUE;
    w->destroying = true;
  }
  // Owned windows go first.
  auto owned =
      LocalWindowsWhere([](const Window& x, const void* p) { return x.owner == *static_cast<const HWND*>(p); }, &h);
  for (auto& o : owned) {
    if (o->tid == GetCurrentThreadId()) {
      DestroyWindow(o->hwnd);
    } else {
      VlOp op{kOpDestroy, 0, 0, 0, 0, 0, 0, 0};
      RunOp(o->hwnd, op);
    }
  }
  DestroyTree(w);
  return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(h, msg, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_GETTEXT: {
      auto w = LocalWindow(h);
      if (!w) return 0;
      std::lock_guard<std::mutex> lock(TableMutex());
      return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam),
                      static_cast<int>(std::min<WPARAM>(wParam, 0x7fffffff)));
    }
    case WM_GETTEXTLENGTH: {
      auto w = LocalWindow(h);
      if (!w) return 0;
      std::lock_guard<std::mutex> lock(TableMutex());
      return static_cast<LRESULT>(w->text.size());
    }
    case WM_SETTEXT: {
      auto w = LocalWindow(h);
      auto text = reinterpret_cast<LPCWSTR>(lParam);
      if (!w || TextTooLong(text)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      {
        std::lock_guard<std::mutex> lock(TableMutex());
        w->text = text ? text : L"";
      }
      PushWindow(h);
      return TRUE;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & SWP_NOMOVE)) SendMessage(h, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
      if (!(pos->flags & SWP_NOSIZE)) {
        DWORD style = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
        WPARAM type = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        SendMessage(h, WM_SIZE, type, MAKELPARAM(pos->cx, pos->cy));
      }
      return 0;
    }
    default: return 0;
  }
}

// ---- attributes ---------------------------------------------------------------------------

BOOL IsWindow(HWND h) {
  if (!h) return FALSE;
  if (h == DesktopHwnd() || LocalWindow(h)) return TRUE;
  WindowInfo info;
  return DescribeWindow(h, &info) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND h) {
  WindowInfo info;
  if (h == DesktopHwnd()) return TRUE;
  return DescribeWindow(h, &info) && info.visible ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h) {
  WindowInfo info;
  return DescribeWindow(h, &info) && !(info.rec.style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND h) {
  WindowInfo info;
  return DescribeWindow(h, &info) && (info.rec.style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL IsIconic(HWND h) {
  WindowInfo info;
  return DescribeWindow(h, &info) && (info.rec.style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND h, BOOL enable) {
  if (OwnWindow(h)) return EnableLocal(h, enable);
  VlOp op{kOpEnable, enable ? 1 : 0, 0, 0, 0, 0, 0, 0};
  return static_cast<BOOL>(RunOp(h, op));
}

BOOL ShowWindow(HWND h, int cmd) {
  if (OwnWindow(h)) return ShowLocal(h, cmd);
  VlOp op{kOpShow, cmd, 0, 0, 0, 0, 0, 0};
  return static_cast<BOOL>(RunOp(h, op));
}

int GetClassName(HWND h, LPWSTR buffer, int maxCount) {
  if (h == DesktopHwnd()) return CopyText(L"#32769", buffer, maxCount);
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return 0;
  return CopyText(Utf8ToWide(info.rec.className), buffer, maxCount);
}

int GetWindowText(HWND h, LPWSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  buffer[0] = L'\0';
  if (LocalWindow(h))
    return static_cast<int>(
        SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return 0;
  return CopyText(Utf8ToWide(info.rec.text), buffer, maxCount);
}

int GetWindowTextLength(HWND h) {
  if (LocalWindow(h)) return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0));
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return 0;
  return static_cast<int>(Utf8ToWide(info.rec.text).size());
}

BOOL SetWindowText(HWND h, LPCWSTR text) {
  if (TextTooLong(text)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongPtr(HWND h, int index) {
  if (auto w = LocalWindow(h)) {
    std::lock_guard<std::mutex> lock(TableMutex());
    switch (index) {
      case GWL_STYLE: return static_cast<LONG>(w->style);
      case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
      case GWL_ID: return w->id;
      case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
      case GWLP_USERDATA: return w->userdata;
      case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
      case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
      default:
        if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
          SetLastError(ERROR_INVALID_INDEX);
          return 0;
        }
        LONG_PTR v;
        std::memcpy(&v, &w->extra[static_cast<size_t>(index)], sizeof v);
        return v;
    }
  }
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return 0;
  switch (index) {
    case GWL_STYLE: return static_cast<LONG>(info.rec.style);
    case GWL_EXSTYLE: return static_cast<LONG>(info.rec.exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(info.rec.id);
    case GWLP_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>(
          LongToHwnd(static_cast<LONG>(info.rec.parent ? info.rec.parent : info.rec.owner)));
    default:
      SetLastError(ERROR_ACCESS_DENIED);  // another process's memory
      return 0;
  }
}

LONG GetWindowLong(HWND h, int index) { return static_cast<LONG>(GetWindowLongPtr(h, index)); }

LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) {
  bool ok;
  if (LocalWindow(h)) return SetLongLocal(h, index, value, &ok);
  if (index != GWL_STYLE && index != GWL_EXSTYLE && index != GWL_ID) {
    SetLastError(IsWindow(h) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  VlOp op{kOpSetLong, index, 0, 0, 0, 0, 0, static_cast<int64_t>(value)};
  return RunOp(h, op);
}

LONG SetWindowLong(HWND h, int index, LONG value) { return static_cast<LONG>(SetWindowLongPtr(h, index, value)); }

BOOL GetWindowRect(HWND h, LPRECT rect) {
  if (!rect) return FALSE;
  if (h == DesktopHwnd()) {
    *rect = DesktopRect();
    return TRUE;
  }
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return FALSE;
  *rect = info.screen;
  return TRUE;
}

BOOL GetClientRect(HWND h, LPRECT rect) {
  RECT r;
  if (!rect || !GetWindowRect(h, &r)) return FALSE;
  *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
  return TRUE;
}

BOOL ClientToScreen(HWND h, LPPOINT pt) {
  RECT r;
  if (!pt || !GetWindowRect(h, &r)) return FALSE;
  pt->x += r.left;
  pt->y += r.top;
  return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT pt) {
  RECT r;
  if (!pt || !GetWindowRect(h, &r)) return FALSE;
  pt->x -= r.left;
  pt->y -= r.top;
  return TRUE;
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  if (OwnWindow(h)) return SetPosLocal(h, after, x, y, cx, cy, flags);
  VlOp op{
      kOpSetPos, x, y, cx, cy, static_cast<int32_t>(flags), 0, static_cast<int64_t>(reinterpret_cast<intptr_t>(after))};
  return static_cast<BOOL>(RunOp(h, op));
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL) {
  return SetWindowPos(h, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* p) {
  WindowInfo info;
  if (!p || !DescribeWindow(h, &info)) return FALSE;
  const WinRecord& r = info.rec;
  p->length = sizeof(WINDOWPLACEMENT);
  p->flags = 0;
  p->showCmd = r.showCmd;
  p->ptMinPosition = POINT{-1, -1};
  p->ptMaxPosition = POINT{-1, -1};
  if (r.style & (WS_MINIMIZE | WS_MAXIMIZE))
    p->rcNormalPosition = RECT{r.normalLeft, r.normalTop, r.normalRight, r.normalBottom};
  else
    p->rcNormalPosition = RECT{r.left, r.top, r.right, r.bottom};
  return TRUE;
}

BOOL SetWindowPlacement(HWND h, const WINDOWPLACEMENT* p) {
  if (!p) return FALSE;
  if (OwnWindow(h)) return SetPlacementLocal(h, p->rcNormalPosition, p->showCmd);
  const RECT& n = p->rcNormalPosition;
  VlOp op{kOpSetPlacement, n.left, n.top, n.right, n.bottom, static_cast<int32_t>(p->showCmd), 0, 0};
  return static_cast<BOOL>(RunOp(h, op));
}

// ---- properties ---------------------------------------------------------------------------

static std::wstring PropName(LPCWSTR name) {
  auto v = reinterpret_cast<uintptr_t>(name);
  return v < 0x10000 ? L"#" + std::to_wstring(v) : std::wstring(name);
}

static bool SamePropName(const std::wstring& a, const std::wstring& b) {
  return SameNameIgnoringCase(WideToUtf8(a), WideToUtf8(b));
}

BOOL SetProp(HWND h, LPCWSTR name, HANDLE data) {
  auto w = LocalWindow(h);
  if (!w || !name) {
    SetLastError(!name ? ERROR_INVALID_PARAMETER : IsWindow(h) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  std::wstring key = PropName(name);
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    auto it = std::find_if(w->props.begin(), w->props.end(), [&](const auto& p) { return SamePropName(p.first, key); });
    if (it != w->props.end())
      it->second = data;
    else
      w->props.emplace_back(key, data);
  }
  PushWindow(h);
  return TRUE;
}

HANDLE GetProp(HWND h, LPCWSTR name) {
  if (!name) return nullptr;
  std::wstring key = PropName(name);
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return nullptr;
  for (const auto& p : info.rec.props)
    if (SamePropName(Utf8ToWide(p.first), key)) return reinterpret_cast<HANDLE>(static_cast<intptr_t>(p.second));
  return nullptr;
}

HANDLE RemoveProp(HWND h, LPCWSTR name) {
  auto w = LocalWindow(h);
  if (!w || !name) return nullptr;
  std::wstring key = PropName(name);
  HANDLE old = nullptr;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    auto it = std::find_if(w->props.begin(), w->props.end(), [&](const auto& p) { return SamePropName(p.first, key); });
    if (it == w->props.end()) return nullptr;
    old = it->second;
    w->props.erase(it);
  }
  PushWindow(h);
  return old;
}

// ---- activation and focus --------------------------------------------------------------------

HWND GetForegroundWindow() {
  Writer w(kGetForeground);
  HWND h;
  return BrokerHwnd(w.Finish(), &h) ? h : nullptr;
}

BOOL SetForegroundWindow(HWND h) {
  HWND root = GetAncestor(h, GA_ROOT);
  if (!root) return FALSE;
  if (OwnWindow(root)) return ForegroundLocal(root);
  VlOp op{kOpForeground, 0, 0, 0, 0, 0, 0, 0};
  return static_cast<BOOL>(RunOp(root, op));
}

HWND GetActiveWindow() {
  auto q = CThreadQueue::CurrentIfAny();
  return q && q->active && LocalWindow(q->active) ? q->active : nullptr;
}

HWND SetActiveWindow(HWND h) {
  if (!OwnWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto q = CThreadQueue::Current();
  HWND old = q->active;
  if (old == h) return old;
  q->active = h;
  if (old && OwnWindow(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
  SendMessage(h, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

HWND GetFocus() {
  auto q = CThreadQueue::CurrentIfAny();
  return q && q->focus && LocalWindow(q->focus) ? q->focus : nullptr;
}

HWND SetFocus(HWND h) {
  if (h && !OwnWindow(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  auto q = CThreadQueue::Current();
  HWND old = q->focus;
  if (old == h) return old;
  q->focus = h;
  if (old && OwnWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  if (h) SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

BOOL GetGUIThreadInfo(DWORD threadId, GUITHREADINFO* info) {
  if (!info || info->cbSize != sizeof(GUITHREADINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD self = GetCurrentThreadId();
  HWND focus = nullptr, active = nullptr;
  if (threadId == 0 || threadId == self) {
    focus = GetFocus();
    active = GetActiveWindow();
  } else {
    // The thread itself tells, through any window of its own.
    std::vector<HWND> windows = BrokerList(kListThread, threadId);
    if (windows.empty()) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return FALSE;
    }
    VlOp ask{kOpThreadWindows, 0, 0, 0, 0, 0, 0, 0};
    focus = LongToHwnd(static_cast<LONG>(RunOp(windows.front(), ask)));
    ask.a = 1;
    active = LongToHwnd(static_cast<LONG>(RunOp(windows.front(), ask)));
  }
  DWORD size = info->cbSize;
  *info = GUITHREADINFO{};
  info->cbSize = size;
  info->hwndFocus = focus;
  info->hwndActive = active;
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  HWND h = LongToHwnd(static_cast<LONG>(reinterpret_cast<intptr_t>(menu)));
  wchar_t name[kMaxClassChars + 1] = {};
  return menu && GetClassName(h, name, kMaxClassChars + 1) > 0 && std::wcscmp(name, L"#32768") == 0;
}
