#include "platform/user/lib/table.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_map>

#include "platform/base/wide.h"
#include "platform/user/lib/broker_link.h"
#include "platform/user/vl_winsys.h"

using namespace vl_wire;

namespace vl_user {

namespace {

struct Tables {
  std::mutex mu;
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;
  std::mutex remoteMu;
  std::unordered_map<HWND, std::pair<uint32_t, uint32_t>> remoteOwners;
  RECT desktop{0, 0, 1920, 1080};
};
Tables& T() {
  static Tables* t = new Tables();  // lives as long as the process
  return *t;
}

}  // namespace

std::mutex& TableMutex() { return T().mu; }

std::shared_ptr<Window> LocalWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(T().mu);
  auto it = T().windows.find(hwnd);
  return it == T().windows.end() ? nullptr : it->second;
}

std::shared_ptr<Window> OwnWindow(HWND hwnd) {
  auto w = LocalWindow(hwnd);
  return w && w->tid == GetCurrentThreadId() ? w : nullptr;
}

void AddLocalWindow(const std::shared_ptr<Window>& w) {
  static uint64_t order = 0;
  std::lock_guard<std::mutex> lock(T().mu);
  w->order = ++order;
  T().windows[w->hwnd] = w;
}

namespace {
std::atomic<uint64_t> g_generation{1};
}

uint64_t WindowGeneration() { return g_generation.load(std::memory_order_acquire); }
void BumpWindowGeneration() { g_generation.fetch_add(1, std::memory_order_acq_rel); }

bool OwnWindowProc(HWND hwnd, WNDPROC* proc, uint64_t* generation) {
  *generation = WindowGeneration();
  std::lock_guard<std::mutex> lock(T().mu);
  auto it = T().windows.find(hwnd);
  if (it == T().windows.end() || it->second->tid != GetCurrentThreadId()) return false;
  *proc = it->second->proc ? it->second->proc : DefWindowProc;
  return true;
}

void RemoveLocalWindow(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(T().mu);
    T().windows.erase(hwnd);
  }
  BumpWindowGeneration();
}

std::vector<std::shared_ptr<Window>> LocalWindowsWhere(bool (*pred)(const Window&, const void*), const void* arg) {
  std::vector<std::shared_ptr<Window>> out;
  std::lock_guard<std::mutex> lock(T().mu);
  for (auto& w : T().windows)
    if (pred(*w.second, arg)) out.push_back(w.second);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->order < b->order; });
  return out;
}

bool HasLocalWindows() {
  std::lock_guard<std::mutex> lock(T().mu);
  return !T().windows.empty();
}

RECT DesktopRect() {
  std::lock_guard<std::mutex> lock(T().mu);
  return T().desktop;
}

WinRecord RecordOf(const Window& w) {
  WinRecord r;
  r.hwnd = static_cast<uint32_t>(HandleToLong(w.hwnd));
  r.parent = static_cast<uint32_t>(HandleToLong(w.parent));
  r.owner = static_cast<uint32_t>(HandleToLong(w.owner));
  r.pid = static_cast<uint32_t>(getpid());
  r.tid = w.tid;
  r.reportPid = w.foreign && w.reportPid ? w.reportPid : r.pid;
  r.style = w.style;
  r.exStyle = w.exStyle;
  r.id = w.id;
  r.left = w.rect.left;
  r.top = w.rect.top;
  r.right = w.rect.right;
  r.bottom = w.rect.bottom;
  r.flags = (w.foreign ? uint32_t{kFlagForeign} : 0u) | (w.messageOnly ? uint32_t{kFlagMessageOnly} : 0u);
  r.showCmd = (w.style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  r.normalLeft = w.normal.left;
  r.normalTop = w.normal.top;
  r.normalRight = w.normal.right;
  r.normalBottom = w.normal.bottom;
  r.className = WideToUtf8(w.className);
  r.text = WideToUtf8(w.text);
  for (const auto& p : w.props) r.props.emplace_back(WideToUtf8(p.first), reinterpret_cast<intptr_t>(p.second));
  return r;
}

static std::string PutFrame(const WinRecord& r) {
  Writer w(kPut);
  WriteRecord(w, r);
  return w.Finish();
}

void PushWindow(HWND hwnd) {
  std::string frame;
  {
    std::lock_guard<std::mutex> lock(T().mu);
    auto it = T().windows.find(hwnd);
    if (it == T().windows.end()) return;
    frame = PutFrame(RecordOf(*it->second));
  }
  CBrokerLink::Get().Notify(frame);
}

std::vector<std::string> SnapshotWindowFrames() {
  std::vector<std::shared_ptr<Window>> all =
      LocalWindowsWhere([](const Window&, const void*) { return true; }, nullptr);
  std::vector<std::string> frames;
  std::lock_guard<std::mutex> lock(T().mu);
  // Parents before children: a window's depth orders it first, creation next.
  auto depth = [&](const Window& w) {
    int d = 0;
    for (HWND p = w.parent; p && d < 1000; ++d) {
      auto it = T().windows.find(p);
      p = it == T().windows.end() ? nullptr : it->second->parent;
    }
    return d;
  };
  std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) { return depth(*a) < depth(*b); });
  for (const auto& w : all) frames.push_back(PutFrame(RecordOf(*w)));
  return frames;
}

// ---- describing any window -------------------------------------------------------------

namespace {
// The foreign windows already described on this thread inside a CVlWindowReadScope.
thread_local std::unordered_map<HWND, WindowInfo>* t_readScope = nullptr;
}  // namespace

bool DescribeWindow(HWND hwnd, WindowInfo* info) {
  {
    std::lock_guard<std::mutex> lock(T().mu);
    auto it = T().windows.find(hwnd);
    if (it != T().windows.end()) {
      const Window& w = *it->second;
      info->rec = RecordOf(w);
      info->local = true;
      info->screen = w.rect;
      info->visible = (w.style & WS_VISIBLE) != 0;
      for (HWND p = w.parent; p;) {
        auto pi = T().windows.find(p);
        if (pi == T().windows.end()) break;
        const Window& pw = *pi->second;
        info->screen.left += pw.rect.left;
        info->screen.right += pw.rect.left;
        info->screen.top += pw.rect.top;
        info->screen.bottom += pw.rect.top;
        if (!(pw.style & WS_VISIBLE)) info->visible = false;
        p = pw.parent;
      }
      return true;
    }
  }
  if (!hwnd || HandleToLong(hwnd) == static_cast<LONG>(kDesktopHandle)) return false;
  if (t_readScope) {
    auto known = t_readScope->find(hwnd);
    if (known != t_readScope->end()) {
      *info = known->second;
      return true;
    }
  }
  Writer w(kInfo);
  w.U32(static_cast<uint32_t>(HandleToLong(hwnd)));
  std::string reply;
  if (!CBrokerLink::Get().Request(w.Finish(), kInfoReply, &reply)) return false;
  Reader r(reply);
  r.U16();
  if (r.U8() == 0 || !ReadRecord(r, &info->rec)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  info->screen.left = r.I32();
  info->screen.top = r.I32();
  info->screen.right = r.I32();
  info->screen.bottom = r.I32();
  info->visible = r.U8() != 0;
  info->local = false;
  if (!r.Ok()) return false;
  if (t_readScope) (*t_readScope)[hwnd] = *info;
  return true;
}

bool RemoteOwner(HWND hwnd, uint32_t* pid, uint32_t* tid) {
  {
    std::lock_guard<std::mutex> lock(T().remoteMu);
    auto it = T().remoteOwners.find(hwnd);
    if (it != T().remoteOwners.end()) {
      *pid = it->second.first;
      *tid = it->second.second;
      return true;
    }
  }
  WindowInfo info;
  if (!DescribeWindow(hwnd, &info) || info.local || info.rec.pid == static_cast<uint32_t>(getpid())) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *pid = info.rec.pid;
  *tid = info.rec.tid;
  std::lock_guard<std::mutex> lock(T().remoteMu);
  if (T().remoteOwners.size() > 4096) T().remoteOwners.clear();
  T().remoteOwners[hwnd] = {*pid, *tid};
  return true;
}

void ForgetRemote(HWND hwnd) {
  std::lock_guard<std::mutex> lock(T().remoteMu);
  T().remoteOwners.erase(hwnd);
}

bool BrokerHwnd(const std::string& frame, HWND* out) {
  std::string reply;
  *out = nullptr;
  if (!CBrokerLink::Get().Request(frame, kHwnd, &reply)) return false;
  Reader r(reply);
  r.U16();
  *out = LongToHwnd(static_cast<LONG>(r.U32()));
  return r.Ok();
}

std::vector<HWND> BrokerList(uint8_t mode, uint32_t arg) {
  Writer w(kList);
  w.U8(mode).U32(arg);
  std::string reply;
  std::vector<HWND> out;
  if (!CBrokerLink::Get().Request(w.Finish(), kListReply, &reply)) return out;
  Reader r(reply);
  r.U16();
  uint32_t n = r.U32();
  for (uint32_t i = 0; i < n && r.Ok(); ++i) out.push_back(LongToHwnd(static_cast<LONG>(r.U32())));
  if (!r.Ok()) out.clear();
  return out;
}

// ---- delivery on the owning thread -------------------------------------------------------

LRESULT DeliverToWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* found) {
  WNDPROC proc = nullptr;
  {
    std::lock_guard<std::mutex> lock(T().mu);
    auto it = T().windows.find(hwnd);
    *found = it != T().windows.end() && it->second->tid == GetCurrentThreadId();
    if (*found) proc = it->second->proc;
  }
  if (!*found) return 0;
  if (msg == VLM_OP) return ApplyOp(hwnd, *reinterpret_cast<const VlOp*>(lParam));
  return proc ? proc(hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

void DestroyThreadWindows(DWORD tid) {
  auto gone =
      LocalWindowsWhere([](const Window& w, const void* t) { return w.tid == *static_cast<const DWORD*>(t); }, &tid);
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
    RemoveLocalWindow((*it)->hwnd);
    Writer w(kDelete);
    w.U32(static_cast<uint32_t>(HandleToLong((*it)->hwnd)));
    CBrokerLink::Get().Notify(w.Finish());
  }
}

// ---- classes -------------------------------------------------------------------------------

namespace {
struct Classes {
  std::map<std::string, std::shared_ptr<WindowClass>> byName;
  ATOM nextAtom = 0xC000;
};
Classes& C() {
  static Classes* c = new Classes();
  return *c;
}
}  // namespace

std::shared_ptr<WindowClass> FindClass(LPCWSTR nameOrAtom) {
  std::lock_guard<std::mutex> lock(T().mu);
  auto value = reinterpret_cast<uintptr_t>(nameOrAtom);
  if (value == 0) return nullptr;
  if (value < 0x10000) {
    for (auto& c : C().byName)
      if (c.second->atom == value) return c.second;
    return nullptr;
  }
  auto it = C().byName.find(FoldCase(WideToUtf8(nameOrAtom)));
  return it == C().byName.end() ? nullptr : it->second;
}

}  // namespace vl_user

using namespace vl_user;

CVlWindowReadScope::CVlWindowReadScope() : outer_(t_readScope) {
  if (!t_readScope) t_readScope = new std::unordered_map<HWND, WindowInfo>();
}

CVlWindowReadScope::~CVlWindowReadScope() {
  if (outer_) return;  // the outermost scope owns the answers
  delete t_readScope;
  t_readScope = nullptr;
}

static ATOM RegisterClassCommon(const WNDCLASSEX& wc) {
  if (!wc.lpszClassName || reinterpret_cast<uintptr_t>(wc.lpszClassName) < 0x10000 || !wc.lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring name = wc.lpszClassName;
  if (name.empty() || name.size() > kMaxClassChars || wc.cbWndExtra < 0 || wc.cbWndExtra > 4096) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folded = FoldCase(WideToUtf8(name));
  std::lock_guard<std::mutex> lock(TableMutex());
  if (C().byName.count(folded)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<WindowClass>();
  c->name = name;
  c->folded = folded;
  c->atom = C().nextAtom++;
  c->proc = wc.lpfnWndProc;
  c->style = wc.style;
  c->cbWndExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  C().byName[folded] = c;
  return c->atom;
}

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,   wc->lpfnWndProc,   wc->cbClsExtra,   wc->cbWndExtra,    wc->hInstance,
                wc->hIcon,          wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassCommon(ex);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return RegisterClassCommon(*wc);
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  auto c = FindClass(className);
  if (!c) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(TableMutex());
  if (c->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  C().byName.erase(c->folded);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR className, WNDCLASS* out) {
  auto c = FindClass(className);
  if (!c || !out) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(TableMutex());
  *out =
      WNDCLASS{c->style, c->proc, 0, c->cbWndExtra, c->instance, nullptr, nullptr, nullptr, nullptr, c->name.c_str()};
  return TRUE;
}

void VlSetDesktopRect(const RECT* r) {
  if (!r) return;
  std::lock_guard<std::mutex> lock(T().mu);
  T().desktop = *r;
}
