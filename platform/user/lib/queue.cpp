#include "platform/user/lib/queue.h"

#include <errno.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/base/systime.h"
#include "platform/user/common/protocol.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/lib/broker_link.h"

using namespace vl_wire;

namespace vl_user {

namespace {

constexpr size_t kMaxPosted = 10000;  // a queue this full refuses further posts
constexpr ULONGLONG kReplyWriteMs = 5000;
constexpr ULONGLONG kPostWriteMs = 2000;

struct Registry {
  std::mutex mu;
  std::unordered_map<DWORD, std::weak_ptr<CThreadQueue>> queues;
};
Registry& TheRegistry() {
  static Registry* r = new Registry();  // lives as long as the process
  return *r;
}

// Ends the thread's queue when the thread ends.
struct QueueHolder {
  std::shared_ptr<CThreadQueue> queue;
  ~QueueHolder() {
    if (queue) queue->Shutdown();
  }
};
thread_local QueueHolder t_holder;

int RemainingMs(ULONGLONG deadline) {
  if (deadline == ~0ULL) return -1;
  ULONGLONG now = GetTickCount64();
  if (now >= deadline) return 0;
  ULONGLONG left = deadline - now;
  return left > 0x7fffffff ? 0x7fffffff : static_cast<int>(left);
}

bool InFilter(const MSG& m, HWND hwnd, UINT minMsg, UINT maxMsg) {
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd != nullptr) return false;
  } else if (hwnd != nullptr && m.hwnd != hwnd) {
    return false;
  }
  if (minMsg == 0 && maxMsg == 0) return true;
  return m.message >= minMsg && m.message <= maxMsg;
}

}  // namespace

// ---- creation and lookup ------------------------------------------------------

std::shared_ptr<CThreadQueue> CThreadQueue::Current() {
  if (!t_holder.queue) {
    auto q = std::make_shared<CThreadQueue>(GetCurrentThreadId());
    Registry& reg = TheRegistry();
    std::lock_guard<std::mutex> lock(reg.mu);
    reg.queues[q->Tid()] = q;
    t_holder.queue = q;
  }
  return t_holder.queue;
}

std::shared_ptr<CThreadQueue> CThreadQueue::CurrentIfAny() { return t_holder.queue; }

std::shared_ptr<CThreadQueue> CThreadQueue::Find(DWORD tid) {
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> lock(reg.mu);
  auto it = reg.queues.find(tid);
  return it == reg.queues.end() ? nullptr : it->second.lock();
}

CThreadQueue::CThreadQueue(DWORD tid) : tid_(tid) {
  ownStatus_.tid = tid;
  ownStatus_.waiting = 0;
  ownStatus_.lastSeen = GetTickCount64();
  status_ = &ownStatus_;
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  eventFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  // Edge-triggered: a wake needs no read to be taken (the flag below says whether
  // one is outstanding).
  AddToPoll(eventFd_, EPOLLIN | EPOLLET);
  AddToPoll(timerFd_);
}

CThreadQueue::~CThreadQueue() {
  for (int fd : {epollFd_, eventFd_, timerFd_, listenFd_})
    if (fd >= 0) close(fd);
}

void CThreadQueue::AddToPoll(int fd, uint32_t events) {
  epoll_event ev{};
  ev.events = events;
  ev.data.fd = fd;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
}

bool CThreadQueue::EnsureEndpoint() {
  if (listenFd_ >= 0) return true;
  if (!CBrokerLink::Get().Ensure()) return false;  // the broker clears our files when we are gone
  const std::string& dir = CBrokerLink::Get().Dir();
  std::string path = EndpointPath(dir, static_cast<uint32_t>(getpid()), tid_);
  sockaddr_un addr;
  if (!MakeAddress(path, &addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return false;
  }
  listenFd_ = fd;
  endpointPath_ = path;
  AddToPoll(fd);
  ThreadStatus* shared = AcquireThreadStatus(tid_);
  shared->waiting = ownStatus_.waiting.load();
  shared->lastSeen = ownStatus_.lastSeen.load();
  status_ = shared;
  return true;
}

// ---- pushing from any thread ----------------------------------------------------

void CThreadQueue::Signal() {
  if (!signaled_) {
    signaled_ = true;
    uint64_t one = 1;
    ssize_t ignored = write(eventFd_, &one, sizeof one);
    (void)ignored;
  }
}

void CThreadQueue::Wake() {
  std::lock_guard<std::mutex> lock(mu_);
  Signal();
}

bool CThreadQueue::Post(const MSG& m) {
  std::lock_guard<std::mutex> lock(mu_);
  if (!alive_) return false;
  if (posted_.size() >= kMaxPosted) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  posted_.push_back(m);
  Signal();
  return true;
}

bool CThreadQueue::PushSend(const std::shared_ptr<SentMessage>& s) {
  std::lock_guard<std::mutex> lock(mu_);
  if (!alive_) return false;
  sends_.push_back(s);
  Signal();
  return true;
}

void CThreadQueue::Quit(int code) {
  std::lock_guard<std::mutex> lock(mu_);
  quit_ = true;
  quitCode_ = code;
  Signal();
}

bool CThreadQueue::IsHung() const { return StatusIsHung(*status_.load()); }

void CThreadQueue::MarkSeen(bool waiting) {
  ThreadStatus* s = status_.load();
  s->lastSeen = GetTickCount64();
  s->waiting = waiting ? 1 : 0;
}

bool CThreadQueue::HasWork() {
  std::lock_guard<std::mutex> lock(mu_);
  if (!posted_.empty() || !sends_.empty() || quit_) return true;
  for (const Timer& t : timers_)
    if (t.fired) return true;
  return false;
}

// ---- timers ------------------------------------------------------------------------

void CThreadQueue::ArmTimerLocked() {
  ULONGLONG next = ~0ULL;
  for (const Timer& t : timers_)
    if (!t.fired) next = std::min(next, t.due);
  itimerspec spec{};
  if (next != ~0ULL) {
    ULONGLONG now = GetTickCount64();
    ULONGLONG ms = next > now ? next - now : 0;
    spec.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    spec.it_value.tv_nsec = static_cast<long>((ms % 1000) * 1000000 + (ms == 0 ? 1 : 0));
  }
  timerfd_settime(timerFd_, 0, &spec, nullptr);
}

UINT_PTR CThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  std::lock_guard<std::mutex> lock(mu_);
  if (elapseMs < 10) elapseMs = 10;
  if (hwnd == nullptr) {
    // Thread timers: a fresh id unless an existing one is given again.
    bool known = false;
    for (const Timer& t : timers_)
      if (t.hwnd == nullptr && t.id == id) known = true;
    if (!known) id = nextTimerId_++;
  }
  ULONGLONG due = GetTickCount64() + elapseMs;
  for (Timer& t : timers_)
    if (t.hwnd == hwnd && t.id == id) {
      t.elapseMs = elapseMs;
      t.proc = proc;
      t.due = due;
      t.fired = false;
      ArmTimerLocked();
      return hwnd ? 1 : id;
    }
  timers_.push_back(Timer{hwnd, id, elapseMs, proc, due, false});
  ArmTimerLocked();
  return hwnd ? (id ? id : 1) : id;
}

bool CThreadQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  ArmTimerLocked();
  return true;
}

void CThreadQueue::KillWindowTimers(HWND hwnd) {
  std::lock_guard<std::mutex> lock(mu_);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                timers_.end());
  ArmTimerLocked();
}

void CThreadQueue::FireTimers() {
  uint64_t expirations;
  ssize_t ignored = read(timerFd_, &expirations, sizeof expirations);
  (void)ignored;
  std::lock_guard<std::mutex> lock(mu_);
  ULONGLONG now = GetTickCount64();
  for (Timer& t : timers_)
    if (!t.fired && t.due <= now) t.fired = true;
  ArmTimerLocked();
}

// ---- the owning thread ----------------------------------------------------------------

void CThreadQueue::DrainSignals() {
  std::lock_guard<std::mutex> lock(mu_);
  signaled_ = false;
}

bool CThreadQueue::Take(MSG* out, HWND hwnd, UINT minMsg, UINT maxMsg, bool remove) {
  std::lock_guard<std::mutex> lock(mu_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (!InFilter(*it, hwnd, minMsg, maxMsg)) continue;
    *out = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount(), {0, 0}};
  if (quit_ && (hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1)) && InFilter(quit, nullptr, minMsg, maxMsg)) {
    *out = quit;
    if (remove) quit_ = false;
    return true;
  }
  for (Timer& t : timers_) {
    MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), GetTickCount(), {0, 0}};
    if (!t.fired || !InFilter(m, hwnd, minMsg, maxMsg)) continue;
    *out = m;
    if (remove) {
      t.fired = false;
      t.due = GetTickCount64() + t.elapseMs;
      ArmTimerLocked();
    }
    return true;
  }
  return false;
}

void CThreadQueue::Pump(bool serveSends) {
  MarkSeen(false);
  PollEvents(0);
  if (serveSends) ServeQueuedSends();
}

void CThreadQueue::ServeQueuedSends() {
  if (hasWaker_) {
    std::lock_guard<std::mutex> lock(wakeMu_);
    if (wakePending_) {
      wakePending_ = false;
      wakeCv_.notify_all();
    }
  }
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (sends_.empty()) break;
      s = sends_.front();
      sends_.pop_front();
    }
    Serve(s);
  }
}

void CThreadQueue::Serve(const std::shared_ptr<SentMessage>& s) {
  SendState expected = SendState::kWaiting;
  if (!s->state.compare_exchange_strong(expected, SendState::kServing)) return;  // the sender gave up
  WPARAM wParam = s->wParam;
  LPARAM lParam = s->lParam;
  if (!DecodeCarried(s->data, s->msg, &wParam, &lParam)) {
    Complete(s, 0, SendState::kNoWindow);
    return;
  }
  serving_.push_back(s);
  bool found = false;
  LRESULT result = DeliverToWindow(s->hwnd, s->msg, wParam, lParam, &found);
  serving_.pop_back();
  Complete(s, result, found ? SendState::kAnswered : SendState::kNoWindow);
}

void CThreadQueue::Complete(const std::shared_ptr<SentMessage>& s, LRESULT result, SendState state) {
  if (s->completed.exchange(true)) return;  // answered early (ReplyMessage)
  bool answered = state == SendState::kAnswered;
  std::string answer = answered ? EncodeAnswer(s->data, result) : std::string();
  if (s->replyConn) {
    auto c = ConnById(s->replyConn);
    if (!c) return;  // the sender's process went away
    CBrokerLink::Get().Flush();
    Writer w(kReply);
    w.U32(s->seq).U8(answered ? kDelivered : kNoWindow).I64(result).Str(answer);
    WriteFrame(c, w.Finish(), GetTickCount64() + kReplyWriteMs);
    return;
  }
  s->result = result;
  s->answer = std::move(answer);
  s->state = state;
  if (s->sender) s->sender->Wake();
}

bool CThreadQueue::Wait(const std::function<bool()>& done, ULONGLONG deadline, bool serveSends,
                        const std::vector<int>& fds, int* readyFd) {
  // Whatever a descriptor has keeps it ready, so blocking on the descriptors
  // never misses work; queued sends and the condition are looked at first.
  std::vector<pollfd> polls;
  if (!fds.empty()) {
    polls.push_back(pollfd{epollFd_, POLLIN, 0});
    for (int fd : fds) polls.push_back(pollfd{fd, POLLIN, 0});
  }
  for (;;) {
    if (serveSends) ServeQueuedSends();
    if (done()) return true;
    int timeout = RemainingMs(deadline);
    if (timeout == 0) {
      PollEvents(0);
      if (serveSends) ServeQueuedSends();
      return done();
    }
    MarkSeen(true);
    if (polls.empty()) {
      PollEvents(timeout);
      MarkSeen(false);
      continue;
    }
    for (auto& p : polls) p.revents = 0;
    int n = poll(polls.data(), polls.size(), timeout);
    MarkSeen(false);
    if (n < 0 && errno != EINTR) return false;
    for (size_t i = 1; i < polls.size(); ++i)
      if (polls[i].revents) {
        if (readyFd) *readyFd = polls[i].fd;
        return true;
      }
    if (polls[0].revents) PollEvents(0);
  }
}

// ---- connections to other processes ----------------------------------------------

std::shared_ptr<CThreadQueue::Conn> CThreadQueue::ConnById(uint64_t id) {
  for (auto& c : conns_)
    if (c.second->id == id) return c.second;
  return nullptr;
}

void CThreadQueue::PollEvents(int timeoutMs) {
  epoll_event events[32];
  int n = epoll_wait(epollFd_, events, 32, timeoutMs);
  for (int i = 0; i < n; ++i) {
    int fd = events[i].data.fd;
    if (fd == eventFd_) {
      DrainSignals();
    } else if (fd == timerFd_) {
      FireTimers();
    } else if (fd == listenFd_) {
      for (;;) {
        int c = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (c < 0) break;
        if (PeerUid(c) != static_cast<long>(getuid())) {  // only this user's processes
          close(c);
          continue;
        }
        auto conn = std::make_shared<Conn>();
        conn->fd = c;
        conn->id = nextConnId_++;
        conns_[c] = conn;
        AddToPoll(c);
        // What the peer wrote before we accepted is read now, not a poll later: a post that
        // was made before a later local one stays ahead of it.
        ReadConn(conn);
      }
    } else {
      auto it = conns_.find(fd);
      // A copy: closing the connection erases the map's pointer while the frames are still read.
      if (it != conns_.end()) ReadConn(std::shared_ptr<Conn>(it->second));
    }
  }
}

void CThreadQueue::ReadConn(const std::shared_ptr<Conn>& c) {
  bool open = c->in.ReadFrom(c->fd);
  std::string body;
  while (!c->closed) {
    auto next = c->in.Take(&body, kMaxPeerFrame);
    if (next == FrameBuffer::kNone) break;
    if (next == FrameBuffer::kBad) {
      CloseConn(c);
      return;
    }
    OnFrame(c, body);
  }
  if (!open) CloseConn(c);
}

// What one peer may say on a connection: messages posted and sent to our windows,
// and the answers to our own sends. Anything else closes the connection.
const CThreadQueue::PeerOpTable& CThreadQueue::PeerOps() {
  static const PeerOpTable table = {
      &CThreadQueue::OnPeerPost,
      &CThreadQueue::OnPeerSend,
      &CThreadQueue::OnPeerReply,
      &CThreadQueue::OnPeerWithdraw,
  };
  static_assert(kPost + 1 == kSend && kSend + 1 == kReply && kReply + 1 == kWithdraw,
                "the table follows the peer codes");
  return table;
}

void CThreadQueue::OnFrame(const std::shared_ptr<Conn>& c, const std::string& body) {
  Reader r(body);
  uint16_t code = r.U16();
  bool known = code >= kPost && static_cast<size_t>(code - kPost) < PeerOps().size();
  if (!known || !(this->*PeerOps()[code - kPost])(c, r)) CloseConn(c);
}

namespace {

// The fields of kPost and kSend after the sequence number.
struct PeerMessage {
  uint32_t hwnd = 0;
  uint32_t msg = 0;
  uint64_t wParam = 0;
  uint64_t lParam = 0;
  uint8_t kind = 0;
  std::string_view payload;
};

bool ReadPeerMessage(Reader& r, PeerMessage* m) {
  m->hwnd = r.U32();
  m->msg = r.U32();
  m->wParam = r.U64();
  m->lParam = r.U64();
  m->kind = r.U8();
  m->payload = r.Str(kMaxPeerFrame);
  return r.AtEnd() && m->kind <= kRecord;
}

// A peer that says a pointer travels raw (or its data in another form than the message's
// own) is not one of ours: the connection is closed and the message never reaches a window.
bool RefusePeerMessage(const PeerMessage& m) {
  fprintf(stderr, "vl_user: refused message 0x%x from another process: its lParam does not travel as sent\n", m.msg);
  return false;
}

}  // namespace

bool CThreadQueue::OnPeerPost(const std::shared_ptr<Conn>&, Reader& r) {
  PeerMessage p;
  if (!ReadPeerMessage(r, &p)) return false;
  if (!PeerKindFits(p.msg, static_cast<LPARAM>(p.lParam), static_cast<MarshalKind>(p.kind)) || p.kind != kRaw)
    return RefusePeerMessage(p);
  MSG m{LongToHwnd(static_cast<LONG>(p.hwnd)), p.msg,          static_cast<WPARAM>(p.wParam),
        static_cast<LPARAM>(p.lParam),         GetTickCount(), {0, 0}};
  std::lock_guard<std::mutex> lock(mu_);
  if (posted_.size() < kMaxPosted) posted_.push_back(m);
  return true;
}

bool CThreadQueue::OnPeerSend(const std::shared_ptr<Conn>& c, Reader& r) {
  uint32_t seq = r.U32();
  PeerMessage p;
  if (!ReadPeerMessage(r, &p)) return false;
  if (!PeerKindFits(p.msg, static_cast<LPARAM>(p.lParam), static_cast<MarshalKind>(p.kind)))
    return RefusePeerMessage(p);
  auto s = std::make_shared<SentMessage>();
  s->hwnd = LongToHwnd(static_cast<LONG>(p.hwnd));
  s->msg = p.msg;
  s->wParam = static_cast<WPARAM>(p.wParam);
  s->lParam = static_cast<LPARAM>(p.lParam);
  s->data.kind = static_cast<MarshalKind>(p.kind);
  s->data.bytes.assign(p.payload.data(), p.payload.size());
  s->replyConn = c->id;
  s->seq = seq;
  std::lock_guard<std::mutex> lock(mu_);
  sends_.push_back(s);
  return true;
}

bool CThreadQueue::OnPeerWithdraw(const std::shared_ptr<Conn>& c, Reader& r) {
  uint32_t seq = r.U32();
  if (!r.AtEnd()) return false;
  std::lock_guard<std::mutex> lock(mu_);
  for (auto it = sends_.begin(); it != sends_.end(); ++it) {
    if ((*it)->replyConn != c->id || (*it)->seq != seq) continue;
    SendState waiting = SendState::kWaiting;
    (*it)->state.compare_exchange_strong(waiting, SendState::kAbandoned);
    sends_.erase(it);
    break;
  }
  return true;
}

bool CThreadQueue::OnPeerReply(const std::shared_ptr<Conn>& c, Reader& r) {
  uint32_t seq = r.U32();
  uint8_t status = r.U8();
  int64_t result = r.I64();
  std::string_view answer = r.Str(kMaxPeerFrame);
  if (!r.AtEnd()) return false;
  auto it = pending_.find(seq);
  if (it != pending_.end() && it->second.conn == c->id) {
    it->second.done = true;
    it->second.status = status;
    it->second.result = static_cast<LRESULT>(result);
    it->second.answer.assign(answer.data(), answer.size());
  }
  return true;
}

void CThreadQueue::CloseConn(const std::shared_ptr<Conn>& c) {
  if (c->closed) return;
  c->closed = true;
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, c->fd, nullptr);
  close(c->fd);
  conns_.erase(c->fd);
  if (c->key) {
    auto it = outgoing_.find(c->key);
    if (it != outgoing_.end() && it->second == c) outgoing_.erase(it);
  }
  for (auto& p : pending_)
    if (p.second.conn == c->id) p.second.failed = true;
}

std::shared_ptr<CThreadQueue::Conn> CThreadQueue::Outgoing(uint32_t pid, uint32_t tid) {
  uint64_t key = (static_cast<uint64_t>(pid) << 32) | tid;
  auto it = outgoing_.find(key);
  if (it != outgoing_.end()) return it->second;
  const std::string& dir = CBrokerLink::Get().Dir();
  sockaddr_un addr;
  if (dir.empty() || !MakeAddress(EndpointPath(dir, pid, tid), &addr)) return nullptr;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || PeerUid(fd) != static_cast<long>(getuid())) {
    close(fd);
    return nullptr;
  }
  int buffer = 1 << 20;
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  auto c = std::make_shared<Conn>();
  c->fd = fd;
  c->id = nextConnId_++;
  c->key = key;
  conns_[fd] = c;
  outgoing_[key] = c;
  AddToPoll(fd);
  return c;
}

bool CThreadQueue::WriteFrame(const std::shared_ptr<Conn>& c, const std::string& frame, ULONGLONG deadline) {
  size_t off = 0;
  while (off < frame.size()) {
    if (c->closed) return false;
    ssize_t n = send(c->fd, frame.data() + off, frame.size() - off, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      off += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int timeout = RemainingMs(deadline);
      if (timeout != 0) {
        // While the peer's buffer is full, keep reading ours, so that two threads
        // writing to each other never block each other.
        pollfd p[2] = {{c->fd, POLLOUT, 0}, {epollFd_, POLLIN, 0}};
        if (poll(p, 2, timeout) >= 0) {
          if (p[1].revents) PollEvents(0);
          continue;
        }
      }
      if (off > 0) CloseConn(c);  // a frame cut in the middle spoils the stream
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
    CloseConn(c);
    return false;
  }
  return true;
}

bool CThreadQueue::SendRemote(uint32_t pid, uint32_t tid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                              ULONGLONG deadline, LRESULT* result) {
  if ((flags & SMTO_ABORTIFHUNG) && RemoteThreadIsHung(pid, tid)) {
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  auto c = Outgoing(pid, tid);
  if (!c) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  CBrokerLink::Get().Flush();
  MarshalKind kind = MarshalKindOf(msg, lParam);
  uint32_t seq = nextSeq_++;
  pending_[seq].conn = c->id;
  Writer w(kSend);
  w.U32(seq).U32(static_cast<uint32_t>(HandleToLong(hwnd))).U32(msg);
  w.U64(static_cast<uint64_t>(wParam)).U64(static_cast<uint64_t>(lParam)).U8(kind);
  w.Str(EncodeCarried(kind, msg, wParam, lParam));
  if (!WriteFrame(c, w.Finish(), deadline)) {
    pending_.erase(seq);
    if (GetLastError() != ERROR_TIMEOUT) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  Wait(
      [&] {
        auto it = pending_.find(seq);
        return it->second.done || it->second.failed;
      },
      deadline, !(flags & SMTO_BLOCK), {}, nullptr);
  Pending p = pending_[seq];
  pending_.erase(seq);
  if (!p.done) {
    // A send the receiver has not taken yet is withdrawn there, so it never runs late.
    if (!p.failed && !c->closed) {
      Writer withdraw(kWithdraw);
      withdraw.U32(seq);
      WriteFrame(c, withdraw.Finish(), GetTickCount64() + kPostWriteMs);
    }
    SetLastError(p.failed ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TIMEOUT);
    return false;
  }
  if (p.status != kDelivered) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *result = DeliverAnswer(kind, msg, wParam, lParam, p.result, p.answer);
  return true;
}

bool CThreadQueue::PostRemote(uint32_t pid, uint32_t tid, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto c = Outgoing(pid, tid);
  if (!c) {
    SetLastError(hwnd ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_THREAD_ID);
    return false;
  }
  CBrokerLink::Get().Flush();
  Writer w(kPost);
  w.U32(static_cast<uint32_t>(HandleToLong(hwnd))).U32(msg);
  w.U64(static_cast<uint64_t>(wParam)).U64(static_cast<uint64_t>(lParam)).U8(kRaw).Str({});
  if (WriteFrame(c, w.Finish(), GetTickCount64() + kPostWriteMs)) return true;
  if (GetLastError() == ERROR_TIMEOUT) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
  } else {
    SetLastError(hwnd ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_THREAD_ID);
  }
  return false;
}

// ---- GUI hook ---------------------------------------------------------------------

bool CThreadQueue::SetWakeCallback(VLWAKEPROC wake, void* context) {
  std::thread old;
  {
    std::lock_guard<std::mutex> lock(wakeMu_);
    wake_ = wake;
    wakeContext_ = context;
    wakePending_ = false;
    if (wake && !wakerRunning_) {
      wakerRunning_ = true;
      wakerStop_ = false;
      hasWaker_ = true;
      waker_ = std::thread([this] { WakerLoop(); });
    } else if (!wake && wakerRunning_) {
      wakerStop_ = true;
      wakerRunning_ = false;
      hasWaker_ = false;
      wakeCv_.notify_all();
      old = std::move(waker_);
    }
  }
  // A waker in its poll hears of the stop at once, not at the poll's next time-out.
  if (old.joinable()) {
    Wake();
    old.join();
  }
  return true;
}

void CThreadQueue::WakerLoop() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(wakeMu_);
      wakeCv_.wait(lock, [&] { return !wakePending_ || wakerStop_; });
      if (wakerStop_) return;
    }
    ThreadStatus* s = status_.load();
    s->waiting = 1;
    s->lastSeen = GetTickCount64();
    pollfd p{epollFd_, POLLIN, 0};
    if (poll(&p, 1, 200) != 1) continue;
    VLWAKEPROC wake;
    void* context;
    {
      std::lock_guard<std::mutex> lock(wakeMu_);
      if (wakerStop_) return;
      wakePending_ = true;
      wake = wake_;
      context = wakeContext_;
    }
    s->lastSeen = GetTickCount64();
    s->waiting = 0;
    if (wake) wake(context);
  }
}

// ---- the end of the thread ----------------------------------------------------------

void CThreadQueue::Shutdown() {
  SetWakeCallback(nullptr, nullptr);
  DestroyThreadWindows(tid_);
  std::deque<std::shared_ptr<SentMessage>> left;
  {
    std::lock_guard<std::mutex> lock(mu_);
    alive_ = false;
    left.swap(sends_);
    posted_.clear();
    timers_.clear();
  }
  for (auto& s : left) {
    SendState expected = SendState::kWaiting;
    if (s->state.compare_exchange_strong(expected, SendState::kServing)) Complete(s, 0, SendState::kNoWindow);
  }
  auto conns = conns_;
  for (auto& c : conns) CloseConn(c.second);
  if (!endpointPath_.empty()) unlink(endpointPath_.c_str());
  ThreadStatus* s = status_.exchange(&ownStatus_);
  if (s != &ownStatus_) ReleaseThreadStatus(s);
  Registry& reg = TheRegistry();
  std::lock_guard<std::mutex> lock(reg.mu);
  auto it = reg.queues.find(tid_);
  if (it != reg.queues.end() && it->second.lock().get() == this) reg.queues.erase(it);
}

}  // namespace vl_user

DWORD GetCurrentThreadId() {
  static thread_local DWORD tid = static_cast<DWORD>(syscall(SYS_gettid));
  return tid;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
