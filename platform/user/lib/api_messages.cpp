// Posting, sending and retrieving messages; timers; waiting.
#include <poll.h>
#include <unistd.h>

#include <cwchar>
#include <fstream>
#include <map>

#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/lib/broker_link.h"
#include "platform/user/lib/getmessage_hooks.h"
#include "platform/user/lib/table.h"

using namespace vl_user;
using namespace vl_wire;

namespace {

constexpr UINT kBroadcastTimeoutMs = 5000;

ULONGLONG DeadlineAfter(UINT ms) { return ms == INFINITE ? ~0ULL : GetTickCount64() + ms; }

// The process that a thread id belongs to (0 when there is no such thread).
uint32_t ProcessOfThread(DWORD tid) {
  std::ifstream status("/proc/" + std::to_string(tid) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "Tgid:") {
      uint32_t pid = 0;
      status >> pid;
      return pid;
    }
    std::string rest;
    std::getline(status, rest);
  }
  return 0;
}

bool SendInProcess(const std::shared_ptr<Window>& w, HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                   ULONGLONG deadline, LRESULT* result) {
  auto target = w->queue;
  if ((flags & SMTO_ABORTIFHUNG) && target->IsHung()) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  auto self = CThreadQueue::Current();
  auto s = std::make_shared<SentMessage>();
  s->hwnd = h;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  s->data.kind = MarshalKindOf(msg, lParam);
  s->data.bytes = EncodeCarried(s->data.kind, msg, wParam, lParam);
  s->sender = self;
  if (!target->PushSend(s)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  bool answered = self->Wait([&] { return IsFinal(s->state.load()); }, deadline, !(flags & SMTO_BLOCK), {}, nullptr);
  if (!answered) {
    SendState waiting = SendState::kWaiting;
    s->state.compare_exchange_strong(waiting, SendState::kAbandoned);  // not taken yet: it never will be
    SendState state = s->state.load();
    if (state == SendState::kAbandoned || state == SendState::kServing) {
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
  }
  if (s->state.load() != SendState::kAnswered) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *result = DeliverAnswer(s->data.kind, msg, wParam, lParam, s->result, s->answer);
  return true;
}

// The calling thread's windows and their procedures, so that a send to one of them
// is a plain call.
struct OwnProcCache {
  HWND hwnd = nullptr;
  WNDPROC proc = nullptr;
  uint64_t generation = 0;
};
thread_local OwnProcCache t_ownProcs[8];

bool SendCore(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, ULONGLONG deadline, LRESULT* result) {
  OwnProcCache& cached = t_ownProcs[(reinterpret_cast<uintptr_t>(h) >> 1) & 7];
  if (cached.hwnd == h && h && cached.generation == WindowGeneration() && msg != VLM_OP) {
    *result = cached.proc(h, msg, wParam, lParam);
    return true;
  }
  WNDPROC proc;
  uint64_t generation;
  if (msg != VLM_OP && OwnWindowProc(h, &proc, &generation)) {
    cached = OwnProcCache{h, proc, generation};
    *result = proc(h, msg, wParam, lParam);
    return true;
  }
  *result = 0;
  if (h == HWND_BROADCAST) {
    for (HWND top : BrokerList(kListChildren, 0)) {
      LRESULT ignored;
      SendCore(top, msg, wParam, lParam, flags | SMTO_ABORTIFHUNG, DeadlineAfter(kBroadcastTimeoutMs), &ignored);
    }
    return true;
  }
  if (auto w = LocalWindow(h)) {
    if (w->tid == GetCurrentThreadId()) {  // the same thread: a plain call
      bool found;
      *result = DeliverToWindow(h, msg, wParam, lParam, &found);
      return found;
    }
    return SendInProcess(w, h, msg, wParam, lParam, flags, deadline, result);
  }
  uint32_t pid, tid;
  if (!h || !RemoteOwner(h, &pid, &tid)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  bool ok = CThreadQueue::Current()->SendRemote(pid, tid, h, msg, wParam, lParam, flags, deadline, result);
  if (!ok && GetLastError() == ERROR_INVALID_WINDOW_HANDLE) ForgetRemote(h);
  return ok;
}

std::shared_ptr<CThreadQueue> PumpingQueue() {
  auto q = CThreadQueue::Current();
  q->EnsureEndpoint();
  return q;
}

}  // namespace

LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  SendCore(h, msg, wParam, lParam, SMTO_NORMAL, ~0ULL, &result);
  return result;
}

LRESULT SendMessageTimeout(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           DWORD_PTR* result) {
  LRESULT r;
  bool ok = SendCore(h, msg, wParam, lParam, flags, DeadlineAfter(timeoutMs), &r);
  if (result) *result = ok ? static_cast<DWORD_PTR>(r) : 0;
  return ok ? TRUE : FALSE;
}

BOOL VlGetItemText(HWND h, int index, std::wstring* text, UINT timeoutMs) {
  if (!text) return FALSE;
  text->clear();
  DWORD_PTR r = 0;
  if (!SendMessageTimeout(h, VLM_GETITEMTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, timeoutMs, &r))
    return FALSE;
  return static_cast<LRESULT>(r) >= 0;
}

BOOL SendNotifyMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (OwnWindow(h)) {
    SendMessage(h, msg, wParam, lParam);
    return TRUE;
  }
  return PostMessage(h, msg, wParam, lParam);
}

BOOL PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (MarshalKindOf(msg, lParam) != kRaw) {  // data behind a pointer travels with sends only
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (!h) return PostThreadMessage(GetCurrentThreadId(), msg, wParam, lParam);
  if (h == HWND_BROADCAST) {
    for (HWND top : BrokerList(kListChildren, 0)) PostMessage(top, msg, wParam, lParam);
    return TRUE;
  }
  if (auto w = LocalWindow(h)) {
    if (w->queue->Post(MSG{h, msg, wParam, lParam, GetTickCount(), {0, 0}})) return TRUE;
    if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  uint32_t pid, tid;
  if (!RemoteOwner(h, &pid, &tid)) return FALSE;
  if (CThreadQueue::Current()->PostRemote(pid, tid, h, msg, wParam, lParam)) return TRUE;
  if (GetLastError() == ERROR_INVALID_WINDOW_HANDLE) ForgetRemote(h);
  return FALSE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (MarshalKindOf(msg, lParam) != kRaw) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (auto q = CThreadQueue::Find(threadId)) {
    if (q->Post(MSG{nullptr, msg, wParam, lParam, GetTickCount(), {0, 0}})) return TRUE;
    if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  uint32_t pid = ProcessOfThread(threadId);
  if (pid == 0 || pid == static_cast<uint32_t>(getpid())) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return CThreadQueue::Current()->PostRemote(pid, threadId, nullptr, msg, wParam, lParam) ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND h, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto q = PumpingQueue();
  q->Wait([&] { return q->Take(msg, h, filterMin, filterMax, true); }, ~0ULL, true, {}, nullptr);
  CallGetMessageHooks(PM_REMOVE, msg);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND h, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  auto q = PumpingQueue();
  q->Pump(true);
  if (!q->Take(msg, h, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return FALSE;
  CallGetMessageHooks(removeFlags, msg);
  return TRUE;
}

BOOL WaitMessage() {
  auto q = PumpingQueue();
  return q->Wait([&] { return q->HasWork(); }, ~0ULL, true, {}, nullptr) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  bool found;
  LRESULT r = DeliverToWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam, &found);
  if (!found) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return r;
}

void PostQuitMessage(int exitCode) { CThreadQueue::Current()->Quit(exitCode); }

BOOL InSendMessage() {
  auto q = CThreadQueue::CurrentIfAny();
  return q && !q->Serving().empty() ? TRUE : FALSE;
}

BOOL ReplyMessage(LRESULT result) {
  auto q = CThreadQueue::CurrentIfAny();
  if (!q || q->Serving().empty()) return FALSE;
  q->Complete(q->Serving().back(), result, SendState::kAnswered);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  auto q = CThreadQueue::Current();
  q->Pump(false);
  DWORD bits = q->HasWork() ? (QS_POSTMESSAGE & flags) : 0;
  return (bits << 16) | bits;
}

HANDLE VlHandleFromFd(int fd) { return fd < 0 ? nullptr : reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1); }

int VlFdFromHandle(HANDLE handle) {
  auto v = reinterpret_cast<intptr_t>(handle);
  return v <= 0 || v > 0x7fffffff ? -1 : static_cast<int>(v - 1);
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeoutMs, DWORD wakeMask, DWORD flags) {
  if (count > 63 || (count && !handles) || (flags & MWMO_WAITALL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<int> fds;
  std::vector<pollfd> now;
  for (DWORD i = 0; i < count; ++i) {
    int fd = VlFdFromHandle(handles[i]);
    if (fd < 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    fds.push_back(fd);
    now.push_back(pollfd{fd, POLLIN, 0});
  }
  // Objects already signalled answer first, lowest index first.
  if (count && poll(now.data(), now.size(), 0) > 0)
    for (DWORD i = 0; i < count; ++i)
      if (now[i].revents) return WAIT_OBJECT_0 + i;
  auto q = PumpingQueue();
  int ready = -1;
  bool done = q->Wait([&] { return wakeMask != 0 && q->HasWork(); }, DeadlineAfter(timeoutMs), true, fds, &ready);
  if (ready >= 0)
    for (DWORD i = 0; i < count; ++i)
      if (fds[i] == ready) return WAIT_OBJECT_0 + i;
  return done ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs, DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, timeoutMs, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

UINT RegisterWindowMessage(LPCWSTR name) {
  if (!name || !*name || wcslen(name) > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mu;
  static auto* known = new std::map<std::string, UINT>();
  std::string utf8 = WideToUtf8(name);
  std::string key = FoldCase(utf8);
  {
    std::lock_guard<std::mutex> lock(mu);
    auto it = known->find(key);
    if (it != known->end()) return it->second;
  }
  Writer w(kRegisterMessage);
  w.Str(utf8);
  std::string reply;
  if (!CBrokerLink::Get().Request(w.Finish(), kMessage, &reply)) return 0;
  Reader r(reply);
  r.U16();
  UINT number = r.U32();
  if (!r.Ok()) return 0;
  std::lock_guard<std::mutex> lock(mu);
  (*known)[key] = number;
  return number;
}

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (!h) return CThreadQueue::Current()->SetTimer(nullptr, id, elapseMs, proc);
  auto w = LocalWindow(h);
  if (!w) {
    SetLastError(IsWindow(h) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return w->queue->SetTimer(h, id, elapseMs, proc);
}

BOOL KillTimer(HWND h, UINT_PTR id) {
  if (!h) return CThreadQueue::Current()->KillTimer(nullptr, id) ? TRUE : FALSE;
  auto w = LocalWindow(h);
  return w && w->queue->KillTimer(h, id) ? TRUE : FALSE;
}

BOOL VlSetThreadWakeCallback(VLWAKEPROC wake, void* context) {
  return PumpingQueue()->SetWakeCallback(wake, context) ? TRUE : FALSE;
}

int VlGetThreadWaitFd() { return PumpingQueue()->WaitFd(); }

BOOL VlGetRuntimeDir(std::string* dir, std::string* reason) {
  std::string ignored;
  return ResolveRuntimeDir(dir, reason ? reason : &ignored) ? TRUE : FALSE;
}

DWORD VlGetBrokerProcessId() { return CBrokerLink::Get().BrokerPid(); }
