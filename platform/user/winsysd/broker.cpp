#include "platform/user/winsysd/broker.h"

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/assert.h"
#include "platform/base/file_replace.h"
#include "platform/base/hresult.h"
#include "platform/base/systime.h"
#include "platform/user/common/runtime_dir.h"

using namespace vl_wire;

namespace {

constexpr uint32_t kDesktop = 0x00010010u;
// Descriptors kept free for the state file and the like at the descriptor limit.
constexpr size_t kSpareDescriptors = 8;
constexpr ULONGLONG kAcceptRetryMs = 500;
constexpr uint32_t kFirstMessage = 0xC000u;
constexpr uint32_t kLastMessage = 0xFFFFu;
constexpr size_t kMaxOutbox = 64u << 20;
constexpr uint32_t kWsChild = 0x40000000u, kWsVisible = 0x10000000u, kWsMinimize = 0x20000000u;
constexpr uint32_t kWsExTopmost = 0x8u;

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

bool Unhex(const std::string& h, std::string* out) {
  if (h.size() % 2) return false;
  out->clear();
  for (size_t i = 0; i < h.size(); i += 2) {
    auto v = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    int a = v(h[i]), b = v(h[i + 1]);
    if (a < 0 || b < 0) return false;
    out->push_back(static_cast<char>(a * 16 + b));
  }
  return true;
}

bool IsTopmost(const WinRecord& r) { return (r.exStyle & kWsExTopmost) != 0; }

}  // namespace

CBroker::CBroker(std::string dir, const BrokerSettings& settings)
    : dir_(std::move(dir)), settings_(settings), handles_(settings.handles) {
  rlimit limit{};
  size_t fds = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 1u << 20;
  // Besides its clients the broker holds the standard streams, the listening socket,
  // the poll set and the lock.
  maxClients_ = fds > kSpareDescriptors + 6 ? fds - kSpareDescriptors - 6 : 1;
}

CBroker::~CBroker() {
  for (auto& c : clients_) close(c.first);
  if (listenFd_ >= 0) close(listenFd_);
  if (epollFd_ >= 0) close(epollFd_);
}

// ---- state kept across broker restarts --------------------------------------
// A handle in use is never handed out again, not even by a later broker: the state
// file records how far handles may have gone and which blocks are free, and the
// message names given so far.

void CBroker::LoadState() {
  std::ifstream in(BrokerStatePath(dir_));
  std::string line;
  ULONGLONG now = GetTickCount64();
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    if (handles_.ReadStateLine(kind, ls, now)) continue;
    if (kind == "message") {
      unsigned long number = 0;
      std::string hex, name;
      if (ls >> number >> hex && number >= kFirstMessage && number <= kLastMessage && Unhex(hex, &name) &&
          !name.empty()) {
        messageByName_[FoldCase(name)] = static_cast<uint32_t>(number);
        messageNames_[static_cast<uint32_t>(number)] = name;
      }
    }
  }
}

bool CBroker::SaveState() {
  std::string text = handles_.StateLines();
  for (const auto& m : messageNames_) text += "message " + std::to_string(m.first) + " " + Hex(m.second) + "\n";
  if (WriteFileReplacing(BrokerStatePath(dir_), text, 0600)) {
    handles_.MarkSaved();
    saveFailing_ = false;
    return true;
  }
  struct stat st;
  if (stat(dir_.c_str(), &st) != 0) return false;  // the folder was removed: nothing is kept any more
  if (!saveFailing_) fprintf(stderr, "winsysd: cannot write %s: %s\n", BrokerStatePath(dir_).c_str(), strerror(errno));
  saveFailing_ = true;  // said once until a write succeeds again
  return false;
}

// ---- connections ---------------------------------------------------------------

bool CBroker::Listen() {
  std::string path = BrokerSocketPath(dir_);
  sockaddr_un addr;
  if (!MakeAddress(path, &addr)) {
    fprintf(stderr, "winsysd: socket path too long: %s\n", path.c_str());
    return false;
  }
  unlink(path.c_str());
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(listenFd_, 128) != 0) {
    fprintf(stderr, "winsysd: cannot listen on %s: %s\n", path.c_str(), strerror(errno));
    return false;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0) socketInode_ = st.st_ino;
  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listenFd_;
  return epollFd_ >= 0 && epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev) == 0;
}

int CBroker::WaitTimeout(ULONGLONG now, ULONGLONG idleSince) const {
  ULONGLONG until = ~0ULL;
  if (clients_.empty()) until = idleSince + static_cast<ULONGLONG>(settings_.idleMs);
  if (!greetings_.empty()) until = std::min(until, greetings_.front().deadline);
  if (!accepting_) until = std::min(until, retryAcceptAt_);
  if (handles_.HasOrphans()) until = std::min(until, orphanCheckAt_);
  if (until == ~0ULL) return -1;
  return until <= now ? 0 : static_cast<int>(std::min<ULONGLONG>(until - now, 0x7fffffff));
}

namespace {

// Whether process `pid` still runs (a zombie has ended; another user's process counts).
bool ProcessRuns(uint32_t pid) {
  if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

constexpr ULONGLONG kOrphanCheckMs = 1000;

}  // namespace

void CBroker::ReclaimOrphans(ULONGLONG now) {
  for (uint32_t pid : handles_.OrphanHolders())
    if (!ProcessRuns(pid)) handles_.OrphanHolderGone(pid, now);
  orphanCheckAt_ = now + kOrphanCheckMs;
}

int CBroker::Run() {
  LoadState();
  if (!Listen()) return 1;
  ULONGLONG idleSince = GetTickCount64();
  epoll_event events[64];
  for (;;) {
    ULONGLONG now = GetTickCount64();
    DropSilent(now);
    if (handles_.HasOrphans() && now >= orphanCheckAt_) ReclaimOrphans(now);
    if (!accepting_ && now >= retryAcceptAt_) ResumeAccepting();
    if (clients_.empty() && now - idleSince >= static_cast<ULONGLONG>(settings_.idleMs)) break;
    bool hadClients = !clients_.empty();
    int n = epoll_wait(epollFd_, events, 64, WaitTimeout(now, idleSince));
    if (n < 0 && errno != EINTR) return 1;
    // Hang-ups first, so that a process that is gone has lost its windows before
    // anyone's question is answered.
    for (int i = 0; i < n; ++i) {
      auto it = clients_.find(events[i].data.fd);
      if (it != clients_.end() && (events[i].events & (EPOLLHUP | EPOLLRDHUP | EPOLLERR)) &&
          !(events[i].events & EPOLLIN))
        Drop(it->second.get());
    }
    for (int i = 0; i < n; ++i) {
      int fd = events[i].data.fd;
      if (fd == listenFd_) {
        if (accepting_) Accept();
        continue;
      }
      auto it = clients_.find(fd);
      if (it == clients_.end()) continue;
      Client* c = it->second.get();
      if (events[i].events & EPOLLOUT) OnWritable(c);
      if (clients_.count(fd) && (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLRDHUP | EPOLLERR))) OnReadable(c);
    }
    if (handles_.Changed()) SaveState();
    if (clients_.empty() && (n > 0 || hadClients)) idleSince = GetTickCount64();
  }
  // Going away: the socket name is released so that the next client starts a new broker.
  struct stat st;
  std::string path = BrokerSocketPath(dir_);
  if (stat(path.c_str(), &st) == 0 && st.st_ino == socketInode_) unlink(path.c_str());
  return 0;
}

void CBroker::Accept() {
  for (;;) {
    if (clients_.size() >= maxClients_) {
      PauseAccepting();
      return;
    }
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseAccepting();
      return;
    }
    atLimit_ = false;
    auto c = std::make_unique<Client>();
    c->fd = fd;
    c->serial = nextSerial_++;
    Client* raw = c.get();
    clients_[fd] = std::move(c);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    if (PeerUid(fd) != static_cast<long>(getuid())) {
      Refuse(raw, ERROR_ACCESS_DENIED, "peer belongs to another user");
      continue;
    }
    greetings_.push_back(Greeting{GetTickCount64() + static_cast<ULONGLONG>(settings_.greetingMs), fd, raw->serial});
  }
}

void CBroker::PauseAccepting() {
  if (accepting_) {
    accepting_ = false;
    epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
  }
  retryAcceptAt_ = GetTickCount64() + kAcceptRetryMs;
  if (!atLimit_) {
    atLimit_ = true;
    fprintf(stderr, "winsysd: at the descriptor limit with %zu connections; new ones wait until one closes\n",
            clients_.size());
  }
}

void CBroker::ResumeAccepting() {
  if (accepting_) return;
  accepting_ = true;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listenFd_;
  epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &ev);
}

void CBroker::DropSilent(ULONGLONG now) {
  while (!greetings_.empty() && greetings_.front().deadline <= now) {
    Greeting g = greetings_.front();
    greetings_.pop_front();
    auto it = clients_.find(g.fd);
    if (it != clients_.end() && it->second->serial == g.serial && !it->second->greeted) Drop(it->second.get());
  }
}

void CBroker::OnReadable(Client* c) {
  int fd = c->fd;
  bool open = c->in.ReadFrom(fd);
  std::string body;
  for (;;) {
    auto next = c->in.Take(&body, kMaxBrokerFrame);
    if (next == FrameBuffer::kNone) break;
    if (next == FrameBuffer::kBad) {
      Refuse(c, ERROR_INVALID_DATA, "frame too large or malformed");
      return;
    }
    if (!Handle(c, body)) return;
  }
  if (!open) Drop(c);
}

void CBroker::OnWritable(Client* c) {
  while (!c->out.empty()) {
    ssize_t n = send(c->fd, c->out.data(), c->out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c->out.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    Drop(c);
    return;
  }
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLRDHUP | (c->out.empty() ? 0u : static_cast<uint32_t>(EPOLLOUT));
  ev.data.fd = c->fd;
  epoll_ctl(epollFd_, EPOLL_CTL_MOD, c->fd, &ev);
}

void CBroker::Reply(Client* c, const std::string& frame) {
  bool idle = c->out.empty();
  c->out += frame;
  if (c->out.size() > kMaxOutbox) {  // a client that never reads its answers
    Drop(c);
    return;
  }
  if (idle) OnWritable(c);
}

void CBroker::Refuse(Client* c, uint32_t code, const std::string& why) {
  Writer w(kError);
  w.U32(code).Str(why);
  const std::string& frame = w.Finish();
  send(c->fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // Unread input would turn the close into a reset that hides the answer from the peer.
  char sink[4096];
  for (int i = 0; i < 256 && recv(c->fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  shutdown(c->fd, SHUT_WR);
  Drop(c);
}

void CBroker::Drop(Client* c) {
  int fd = c->fd;
  uint32_t pid = c->pid;
  std::vector<uint32_t> owned;
  for (const auto& w : wins_)
    if (w.second.owner == c) owned.push_back(w.first);
  // Children go with their parents; remove top-most ancestors first.
  for (uint32_t h : owned)
    if (wins_.count(h)) Remove(h);
  epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
  close(fd);
  clients_.erase(fd);
  ResumeAccepting();  // a descriptor is free again
  if (pid == 0) return;
  bool stillConnected = false;
  for (const auto& other : clients_)
    if (other.second->pid == pid) stillConnected = true;
  if (stillConnected) return;
  handles_.ProcessGone(pid, GetTickCount64());
  // The process's endpoints and status page go with it.
  if (DIR* d = opendir(dir_.c_str())) {
    while (dirent* e = readdir(d))
      if (IsFileOfProcess(e->d_name, pid)) unlinkat(dirfd(d), e->d_name, 0);
    closedir(d);
  }
}

void CBroker::DropHungUp(Client* self) {
  std::vector<Client*> gone;
  for (const auto& c : clients_) {
    if (c.second.get() == self) continue;
    pollfd p{c.first, POLLRDHUP, 0};
    if (poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) gone.push_back(c.second.get());
  }
  for (Client* c : gone) Drop(c);
}

uint32_t CBroker::RegisterMessage(const std::string& name) {
  std::string key = FoldCase(name);
  auto it = messageByName_.find(key);
  if (it != messageByName_.end()) return it->second;
  uint32_t number = messageNames_.empty() ? kFirstMessage : messageNames_.rbegin()->first + 1;
  if (number > kLastMessage) return 0;
  messageByName_[key] = number;
  messageNames_[number] = name;
  SaveState();
  return number;
}

// ---- the table -------------------------------------------------------------------

template <class Broker>
auto CBroker::SiblingsIn(Broker& broker, const WinRecord& rec) -> decltype(&broker.top_) {
  if (rec.flags & kFlagMessageOnly) return &broker.msgOnly_;
  if (rec.parent == 0) return &broker.top_;
  auto it = broker.wins_.find(rec.parent);
  return it == broker.wins_.end() ? nullptr : &it->second.children;
}

std::vector<uint32_t>* CBroker::SiblingsOf(const WinRecord& rec) { return SiblingsIn(*this, rec); }

const std::vector<uint32_t>* CBroker::SiblingsOf(const WinRecord& rec) const { return SiblingsIn(*this, rec); }

const CBroker::Win* CBroker::WinOf(uint32_t h) const {
  auto it = wins_.find(h);
  return VL_ASSERT(it != wins_.end()) ? &it->second : nullptr;
}

bool CBroker::TopmostAt(uint32_t h) const {
  const Win* w = WinOf(h);
  return w && IsTopmost(w->rec);
}

void CBroker::Insert(uint32_t h) {
  const Win* w = WinOf(h);
  if (!w) return;
  std::vector<uint32_t>* list = SiblingsOf(w->rec);
  if (!list) return;
  if (list == &top_) {
    // New top-level windows come to the top of their group.
    auto pos = top_.begin();
    if (!IsTopmost(w->rec))
      while (pos != top_.end() && TopmostAt(*pos)) ++pos;
    top_.insert(pos, h);
  } else {
    list->push_back(h);  // children keep their creation order
  }
}

void CBroker::Unlink(uint32_t h) {
  const Win* w = WinOf(h);
  std::vector<uint32_t>* list = w ? SiblingsOf(w->rec) : nullptr;
  if (list) list->erase(std::remove(list->begin(), list->end(), h), list->end());
}

void CBroker::Put(Client* c, WinRecord rec) {
  uint32_t h = rec.hwnd;
  if (rec.pid != c->pid) return;
  auto it = wins_.find(h);
  if (it != wins_.end() && it->second.owner != c) return;
  if (it == wins_.end() && !handles_.MayName(c->pid, h)) return;
  if (rec.parent != 0) {
    auto p = wins_.find(rec.parent);
    if (p == wins_.end() || p->second.owner != c) return;
    for (uint32_t a = rec.parent; a != 0;) {  // no window becomes its own ancestor
      if (a == h) return;
      auto ai = wins_.find(a);
      a = ai == wins_.end() ? 0 : ai->second.rec.parent;
    }
  }
  if (it == wins_.end()) {
    Win w;
    w.rec = std::move(rec);
    w.owner = c;
    wins_.emplace(h, std::move(w));
    handles_.WindowAdded(h);
    Insert(h);
    return;
  }
  WinRecord& old = it->second.rec;
  bool moved = old.parent != rec.parent || (old.flags & kFlagMessageOnly) != (rec.flags & kFlagMessageOnly) ||
               IsTopmost(old) != IsTopmost(rec);
  if (moved) Unlink(h);
  old = std::move(rec);
  if (moved) Insert(h);
}

void CBroker::Remove(uint32_t h) {
  auto it = wins_.find(h);
  if (it == wins_.end()) return;
  std::vector<uint32_t> children = it->second.children;
  for (uint32_t child : children) Remove(child);
  Unlink(h);
  if (foreground_ == h) foreground_ = 0;
  wins_.erase(h);
  handles_.WindowRemoved(h, GetTickCount64());
}

void CBroker::ZOrder(uint32_t h, uint32_t after) {
  const Win* w = WinOf(h);
  std::vector<uint32_t>* list = w ? SiblingsOf(w->rec) : nullptr;
  if (!list) return;
  bool topmost = IsTopmost(w->rec);
  list->erase(std::remove(list->begin(), list->end(), h), list->end());
  auto groupStart = list->begin();
  auto groupEnd = list->end();
  if (list == &top_) {
    auto firstPlain = std::find_if(top_.begin(), top_.end(), [&](uint32_t w) { return !TopmostAt(w); });
    if (topmost)
      groupEnd = firstPlain;
    else
      groupStart = firstPlain;
  }
  if (after == 0) {
    list->insert(groupStart, h);
  } else if (after == 1) {
    list->insert(groupEnd, h);
  } else {
    auto pos = std::find(groupStart, groupEnd, after);
    list->insert(pos == groupEnd ? groupStart : pos + 1, h);
  }
}

bool CBroker::ScreenRect(const WinRecord& rec, int32_t out[4]) const {
  int32_t dx = 0, dy = 0;
  for (uint32_t p = rec.parent; p != 0;) {
    auto it = wins_.find(p);
    if (it == wins_.end()) break;
    dx += it->second.rec.left;
    dy += it->second.rec.top;
    p = it->second.rec.parent;
  }
  out[0] = rec.left + dx;
  out[1] = rec.top + dy;
  out[2] = rec.right + dx;
  out[3] = rec.bottom + dy;
  return true;
}

bool CBroker::EffectivelyVisible(const WinRecord& rec) const {
  const WinRecord* r = &rec;
  for (;;) {
    if (!(r->style & kWsVisible)) return false;
    if (r->parent == 0) return true;
    auto it = wins_.find(r->parent);
    if (it == wins_.end()) return true;
    r = &it->second.rec;
  }
}

uint32_t CBroker::Find(uint32_t parent, uint32_t after, const std::string* cls, const std::string* title) const {
  const std::vector<uint32_t>* list = &top_;
  if (parent == kParentMessageOnly) {
    list = &msgOnly_;
  } else if (parent != 0) {
    auto it = wins_.find(parent);
    if (it == wins_.end()) return 0;
    list = &it->second.children;
  }
  auto pos = list->begin();
  if (after != 0) {
    pos = std::find(list->begin(), list->end(), after);
    if (pos == list->end()) return 0;
    ++pos;
  }
  for (; pos != list->end(); ++pos) {
    const Win* w = WinOf(*pos);
    if (!w) continue;
    const WinRecord& r = w->rec;
    if (cls && !SameNameIgnoringCase(r.className, *cls)) continue;
    if (title && !SameNameIgnoringCase(r.text, *title)) continue;
    return *pos;
  }
  return 0;
}

void CBroker::Descendants(uint32_t parent, std::vector<uint32_t>* out) const {
  auto it = wins_.find(parent);
  if (it == wins_.end()) return;
  for (uint32_t child : it->second.children) {
    out->push_back(child);
    Descendants(child, out);
  }
}

uint32_t CBroker::GetWindow(uint32_t h, uint32_t cmd) const {
  enum { kFirst, kLast, kNext, kPrev, kOwner, kChild };
  auto it = wins_.find(h);
  if (it == wins_.end()) return h == kDesktop && cmd == kChild && !top_.empty() ? top_.front() : 0;
  const WinRecord& rec = it->second.rec;
  if (cmd == kOwner) return rec.owner;
  if (cmd == kChild) return it->second.children.empty() ? 0 : it->second.children.front();
  const std::vector<uint32_t>* list = SiblingsOf(rec);
  if (!list || list->empty()) return 0;
  auto pos = std::find(list->begin(), list->end(), h);
  switch (cmd) {
    case kFirst: return list->front();
    case kLast: return list->back();
    case kNext: return pos == list->end() || pos + 1 == list->end() ? 0 : *(pos + 1);
    case kPrev: return pos == list->begin() || pos == list->end() ? 0 : *(pos - 1);
    default: return 0;
  }
}

uint32_t CBroker::FromPointIn(const std::vector<uint32_t>& list, int32_t x, int32_t y) const {
  for (uint32_t h : list) {
    const Win* found = WinOf(h);
    if (!found) continue;
    const Win& w = *found;
    if (!(w.rec.style & kWsVisible) || (w.rec.style & kWsMinimize)) continue;
    int32_t r[4];
    ScreenRect(w.rec, r);
    if (x < r[0] || x >= r[2] || y < r[1] || y >= r[3]) continue;
    uint32_t inner = FromPointIn(w.children, x, y);
    return inner ? inner : h;
  }
  return 0;
}

uint32_t CBroker::FromPoint(int32_t x, int32_t y) const { return FromPointIn(top_, x, y); }
