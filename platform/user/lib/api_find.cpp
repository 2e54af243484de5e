// Finding and walking windows: answered from the broker's table, which holds the
// windows of every process of the user (ours included).
#include <cwchar>

#include "platform/base/wide.h"
#include "platform/user/lib/table.h"

using namespace vl_user;
using namespace vl_wire;

namespace {

uint32_t FindU(HWND h) { return static_cast<uint32_t>(HandleToLong(h)); }

// A class given by atom names one of our own classes.
bool ClassText(LPCWSTR cls, std::string* out) {
  if (reinterpret_cast<uintptr_t>(cls) < 0x10000) {
    auto c = FindClass(cls);
    if (!c) return false;
    *out = WideToUtf8(c->name);
    return true;
  }
  if (wcslen(cls) > kMaxClassChars) return false;
  *out = WideToUtf8(cls);
  return true;
}

BOOL Enumerate(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (HWND h : list)
    if (!proc(h, lParam)) return FALSE;
  return TRUE;
}

}  // namespace

HWND FindWindowEx(HWND parent, HWND childAfter, LPCWSTR className, LPCWSTR windowName) {
  std::string cls, title;
  if (className && !ClassText(className, &cls)) {
    SetLastError(reinterpret_cast<uintptr_t>(className) < 0x10000 ? ERROR_CANNOT_FIND_WND_CLASS
                                                                  : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (windowName) {
    title = WideToUtf8(windowName);
    if (title.size() > kMaxTextBytes) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  uint32_t where = parent == HWND_MESSAGE ? kParentMessageOnly : parent == DesktopHwnd() ? 0 : FindU(parent);
  Writer w(kFind);
  w.U32(where).U32(FindU(childAfter)).U8(className ? 1 : 0).Str(cls).U8(windowName ? 1 : 0).Str(title);
  HWND found;
  if (!BrokerHwnd(w.Finish(), &found)) return nullptr;
  if (!found) SetLastError(ERROR_FILE_NOT_FOUND);
  return found;
}

HWND FindWindow(LPCWSTR className, LPCWSTR windowName) { return FindWindowEx(nullptr, nullptr, className, windowName); }

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) { return Enumerate(BrokerList(kListChildren, 0), proc, lParam); }

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!parent || parent == DesktopHwnd()) return EnumWindows(proc, lParam);
  return Enumerate(BrokerList(kListDescendants, FindU(parent)), proc, lParam);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  return Enumerate(BrokerList(kListThread, threadId), proc, lParam);
}

HWND GetWindow(HWND h, UINT cmd) {
  if (cmd == GW_OWNER) {
    WindowInfo info;
    return DescribeWindow(h, &info) ? LongToHwnd(static_cast<LONG>(info.rec.owner)) : nullptr;
  }
  if (cmd > GW_CHILD) return nullptr;
  Writer w(kGetWindow);
  w.U32(FindU(h)).U32(cmd);
  HWND found;
  return BrokerHwnd(w.Finish(), &found) ? found : nullptr;
}

HWND GetTopWindow(HWND h) { return GetWindow(h ? h : DesktopHwnd(), GW_CHILD); }

HWND GetParent(HWND h) {
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return nullptr;
  if (info.rec.style & WS_CHILD) return LongToHwnd(static_cast<LONG>(info.rec.parent));
  if (info.rec.style & WS_POPUP) return LongToHwnd(static_cast<LONG>(info.rec.owner));
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  auto w = LocalWindow(child);
  if (!w || (newParent && !LocalWindow(newParent)) || newParent == child) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  {
    for (auto p = newParent ? LocalWindow(newParent) : nullptr; p;) {
      if (p->hwnd == child) {  // a window never becomes its own ancestor
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      p = p->parent ? LocalWindow(p->parent) : nullptr;
    }
  }
  HWND old;
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    old = w->parent;
    w->parent = newParent == DesktopHwnd() ? nullptr : newParent;
  }
  PushWindow(child);
  return old ? old : DesktopHwnd();
}

HWND GetAncestor(HWND h, UINT flags) {
  WindowInfo info;
  if (!DescribeWindow(h, &info)) return nullptr;
  auto parentOf = [](const WindowInfo& i) {
    return (i.rec.style & WS_CHILD) && i.rec.parent ? LongToHwnd(static_cast<LONG>(i.rec.parent)) : nullptr;
  };
  switch (flags) {
    case GA_PARENT: {
      HWND p = parentOf(info);
      return p ? p : DesktopHwnd();
    }
    case GA_ROOT:
    case GA_ROOTOWNER: {
      HWND root = h;
      for (int depth = 0; depth < 1000; ++depth) {
        HWND p = parentOf(info);
        if (!p || !DescribeWindow(p, &info)) break;
        root = p;
      }
      if (flags == GA_ROOTOWNER)
        for (int depth = 0; depth < 1000; ++depth) {
          HWND owner = GetParent(root);
          if (!owner) break;
          root = owner;
        }
      return root;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetDesktopWindow() { return DesktopHwnd(); }

BOOL IsChild(HWND parent, HWND h) {
  WindowInfo info;
  for (int depth = 0; depth < 1000 && DescribeWindow(h, &info); ++depth) {
    if (!(info.rec.style & WS_CHILD) || !info.rec.parent) return FALSE;
    h = LongToHwnd(static_cast<LONG>(info.rec.parent));
    if (h == parent) return TRUE;
  }
  return FALSE;
}

HWND WindowFromPoint(POINT pt) {
  Writer w(kFromPoint);
  w.I32(pt.x).I32(pt.y);
  HWND found;
  return BrokerHwnd(w.Finish(), &found) ? found : nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
  for (HWND child : BrokerList(kListChildren, FindU(dialog))) {
    WindowInfo info;
    if (DescribeWindow(child, &info) && static_cast<int>(info.rec.id) == id) return child;
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

int GetDlgCtrlID(HWND h) {
  WindowInfo info;
  return DescribeWindow(h, &info) ? static_cast<int>(info.rec.id) : 0;
}

DWORD GetWindowThreadProcessId(HWND h, LPDWORD processId) {
  WindowInfo info;
  if (!DescribeWindow(h, &info)) {
    if (processId) *processId = 0;
    return 0;
  }
  if (processId) *processId = info.rec.reportPid;
  return info.rec.tid;
}
