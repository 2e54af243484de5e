#include "platform/user/winsysd/broker.h"

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/file_replace.h"
#include "platform/base/hresult.h"
#include "platform/base/systime.h"
#include "platform/user/common/runtime_dir.h"

using namespace vl_wire;

namespace {

constexpr uint32_t kDesktop = 0x00010010u;
constexpr uint32_t kFirstHandle = 0x00020000u;
constexpr uint32_t kLastHandle = 0x7FFFFFF0u;
constexpr uint32_t kReserveStep = 0x00040000u;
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

CBroker::CBroker(std::string dir, int idleMs) : dir_(std::move(dir)), idleMs_(idleMs) {}

CBroker::~CBroker() {
  for (auto& c : clients_) close(c.first);
  if (listenFd_ >= 0) close(listenFd_);
  if (epollFd_ >= 0) close(epollFd_);
}

// ---- state kept across broker restarts --------------------------------------
// Handles are never handed out twice, not even by a later broker: the state file
// records how far handles may have gone, and the message names given so far.

void CBroker::LoadState() {
  nextHandle_ = kFirstHandle;
  std::ifstream in(BrokerStatePath(dir_));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    if (kind == "handles") {
      unsigned long v = 0;
      if (ls >> v && v > nextHandle_ && v <= kLastHandle) nextHandle_ = static_cast<uint32_t>(v);
    } else if (kind == "message") {
      unsigned long number = 0;
      std::string hex, name;
      if (ls >> number >> hex && number >= kFirstMessage && number <= kLastMessage && Unhex(hex, &name) &&
          !name.empty()) {
        messageByName_[FoldCase(name)] = static_cast<uint32_t>(number);
        messageNames_[static_cast<uint32_t>(number)] = name;
      }
    }
  }
  reservedUpTo_ = nextHandle_;
}

bool CBroker::SaveState() {
  std::string text = "handles " + std::to_string(reservedUpTo_) + "\n";
  for (const auto& m : messageNames_) text += "message " + std::to_string(m.first) + " " + Hex(m.second) + "\n";
  return WriteFileReplacing(BrokerStatePath(dir_), text, 0600);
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

int CBroker::Run() {
  LoadState();
  if (!Listen()) return 1;
  ULONGLONG idleSince = GetTickCount64();
  epoll_event events[64];
  for (;;) {
    int timeout = -1;
    if (clients_.empty()) {
      ULONGLONG idle = GetTickCount64() - idleSince;
      if (idle >= static_cast<ULONGLONG>(idleMs_)) break;
      timeout = static_cast<int>(idleMs_ - idle);
    }
    int n = epoll_wait(epollFd_, events, 64, timeout);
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
        Accept();
        continue;
      }
      auto it = clients_.find(fd);
      if (it == clients_.end()) continue;
      Client* c = it->second.get();
      if (events[i].events & EPOLLOUT) OnWritable(c);
      if (clients_.count(fd) && (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLRDHUP | EPOLLERR))) OnReadable(c);
    }
    if (clients_.empty() && n > 0) idleSince = GetTickCount64();
  }
  // Going away: the socket name is released so that the next client starts a new broker.
  struct stat st;
  std::string path = BrokerSocketPath(dir_);
  if (stat(path.c_str(), &st) == 0 && st.st_ino == socketInode_) unlink(path.c_str());
  return 0;
}

void CBroker::Accept() {
  for (;;) {
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    auto c = std::make_unique<Client>();
    c->fd = fd;
    Client* raw = c.get();
    clients_[fd] = std::move(c);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLRDHUP;
    ev.data.fd = fd;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &ev);
    if (PeerUid(fd) != static_cast<long>(getuid())) Refuse(raw, ERROR_ACCESS_DENIED, "peer belongs to another user");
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
  if (pid == 0) return;
  bool stillConnected = false;
  for (const auto& other : clients_)
    if (other.second->pid == pid) stillConnected = true;
  if (stillConnected) return;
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

bool CBroker::TakeHandles(uint32_t count, uint32_t* first) {
  if (nextHandle_ + count * 2 > kLastHandle) return false;
  *first = nextHandle_;
  nextHandle_ += count * 2;
  if (nextHandle_ > reservedUpTo_) {
    reservedUpTo_ = std::min<uint32_t>(nextHandle_ + kReserveStep, kLastHandle);
    if (!SaveState()) fprintf(stderr, "winsysd: cannot write %s\n", BrokerStatePath(dir_).c_str());
  }
  return true;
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

std::vector<uint32_t>* CBroker::SiblingsOf(const WinRecord& rec) {
  if (rec.flags & kFlagMessageOnly) return &msgOnly_;
  if (rec.parent == 0) return &top_;
  auto it = wins_.find(rec.parent);
  return it == wins_.end() ? nullptr : &it->second.children;
}

void CBroker::Insert(uint32_t h) {
  const WinRecord& rec = wins_.at(h).rec;
  std::vector<uint32_t>* list = SiblingsOf(rec);
  if (!list) return;
  if (list == &top_) {
    // New top-level windows come to the top of their group.
    auto pos = top_.begin();
    if (!IsTopmost(rec))
      while (pos != top_.end() && IsTopmost(wins_.at(*pos).rec)) ++pos;
    top_.insert(pos, h);
  } else {
    list->push_back(h);  // children keep their creation order
  }
}

void CBroker::Unlink(uint32_t h) {
  std::vector<uint32_t>* list = SiblingsOf(wins_.at(h).rec);
  if (list) list->erase(std::remove(list->begin(), list->end(), h), list->end());
}

void CBroker::Put(Client* c, WinRecord rec) {
  uint32_t h = rec.hwnd;
  if (h < kFirstHandle || h >= nextHandle_ || (h & 1) || rec.pid != c->pid) {
    // Handles given out by an earlier broker come back when their owners re-register.
    if (!(h >= kFirstHandle && h < reservedUpTo_ && !(h & 1) && rec.pid == c->pid)) return;
  }
  auto it = wins_.find(h);
  if (it != wins_.end() && it->second.owner != c) return;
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
}

void CBroker::ZOrder(uint32_t h, uint32_t after) {
  std::vector<uint32_t>* list = SiblingsOf(wins_.at(h).rec);
  if (!list) return;
  bool topmost = IsTopmost(wins_.at(h).rec);
  list->erase(std::remove(list->begin(), list->end(), h), list->end());
  auto groupStart = list->begin();
  auto groupEnd = list->end();
  if (list == &top_) {
    auto firstPlain = std::find_if(top_.begin(), top_.end(), [&](uint32_t w) { return !IsTopmost(wins_.at(w).rec); });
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
    const WinRecord& r = wins_.at(*pos).rec;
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
  const std::vector<uint32_t>* list = const_cast<CBroker*>(this)->SiblingsOf(rec);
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
    const Win& w = wins_.at(h);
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
