// Windows published for others to find: top-level X windows and the like.
#include <cwchar>

#include "platform/base/wide.h"
#include "platform/user/lib/broker_link.h"
#include "platform/user/lib/table.h"

using namespace vl_user;

namespace {

bool Valid(const VlForeignWindow* info) {
  return info && info->className && *info->className && wcslen(info->className) <= vl_wire::kMaxClassChars &&
         (!info->title || WideToUtf8(info->title).size() <= vl_wire::kMaxTextBytes);
}

void Fill(Window& w, const VlForeignWindow& info) {
  w.className = info.className;
  w.text = info.title ? info.title : L"";
  w.style = (info.style & ~WS_VISIBLE) | (info.visible ? WS_VISIBLE : 0) | (w.parent ? WS_CHILD : 0);
  w.exStyle = info.exStyle;
  w.rect = info.rect;
  if (!(w.style & (WS_MINIMIZE | WS_MAXIMIZE))) w.normal = info.rect;
  w.reportPid = info.processId;
}

std::shared_ptr<Window> ForeignWindow(HWND h) {
  auto w = LocalWindow(h);
  return w && w->foreign ? w : nullptr;
}

}  // namespace

HWND VlRegisterForeignWindow(const VlForeignWindow* info, WNDPROC proc) {
  if (!Valid(info)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (info->parent) {
    auto p = OwnWindow(info->parent);
    if (!p || !p->foreign) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  auto queue = CThreadQueue::Current();
  queue->EnsureEndpoint();
  uint32_t handle = CBrokerLink::Get().AllocHandle();
  if (!handle) return nullptr;
  auto w = std::make_shared<Window>();
  w->hwnd = LongToHwnd(static_cast<LONG>(handle));
  w->tid = GetCurrentThreadId();
  w->queue = queue;
  w->proc = proc ? proc : DefWindowProc;
  w->parent = info->parent;
  w->foreign = true;
  Fill(*w, *info);
  AddLocalWindow(w);
  PushWindow(w->hwnd);
  CBrokerLink::Get().Flush();
  return w->hwnd;
}

BOOL VlUpdateForeignWindow(HWND h, const VlForeignWindow* info) {
  auto w = ForeignWindow(h);
  if (!w || !Valid(info)) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    Fill(*w, *info);
  }
  PushWindow(h);
  return TRUE;
}

BOOL VlRemoveForeignWindow(HWND h) {
  auto w = ForeignWindow(h);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->tid == GetCurrentThreadId()) return DestroyWindow(h);
  VlOp op{kOpDestroy, 0, 0, 0, 0, 0, 0, 0};
  return static_cast<BOOL>(RunOp(h, op));
}
