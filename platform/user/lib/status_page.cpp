#include "platform/user/lib/status_page.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/base/systime.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/lib/broker_link.h"

namespace vl_user {

namespace {
constexpr size_t kSlots = 256;
constexpr size_t kPageBytes = kSlots * sizeof(ThreadStatus);
constexpr ULONGLONG kHungMs = 5000;

std::mutex g_mu;
ThreadStatus* g_page = nullptr;
pid_t g_pagePid = 0;

ThreadStatus* OwnPage() {
  if (g_page && g_pagePid == getpid()) return g_page;
  g_page = nullptr;
  const std::string& dir = CBrokerLink::Get().Dir();
  if (dir.empty()) return nullptr;
  std::string path = vl_wire::StatusPath(dir, static_cast<uint32_t>(getpid()));
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, kPageBytes) == 0) {
    void* p = mmap(nullptr, kPageBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
      g_page = static_cast<ThreadStatus*>(p);
      g_pagePid = getpid();
    }
  }
  close(fd);
  return g_page;
}
}  // namespace

ThreadStatus* AcquireThreadStatus(uint32_t tid) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (ThreadStatus* page = OwnPage()) {
    for (size_t i = 0; i < kSlots; ++i) {
      uint32_t expected = 0;
      if (page[i].tid.compare_exchange_strong(expected, tid)) {
        page[i].waiting = 0;
        page[i].lastSeen = GetTickCount64();
        return &page[i];
      }
    }
  }
  auto* own = new ThreadStatus();
  own->tid = tid;
  own->waiting = 0;
  own->lastSeen = GetTickCount64();
  return own;
}

void ReleaseThreadStatus(ThreadStatus* slot) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (g_page && slot >= g_page && slot < g_page + kSlots)
    slot->tid = 0;
  else
    delete slot;
}

bool StatusIsHung(const ThreadStatus& s) {
  return s.waiting.load() == 0 && GetTickCount64() - s.lastSeen.load() > kHungMs;
}

namespace {

// Other processes' pages stay mapped for a while: a send asks about its peer every
// time, and mapping a page per send costs more than the send.
struct PeerPage {
  const ThreadStatus* page = nullptr;
  ULONGLONG mappedAt = 0;
};
constexpr ULONGLONG kPeerPageMs = 2000;  // then mapped afresh (the process may have gone)
constexpr size_t kMaxPeerPages = 64;
std::mutex g_peerMu;
std::map<uint32_t, PeerPage> g_peers;

void Unmap(const PeerPage& peer) { munmap(const_cast<ThreadStatus*>(peer.page), kPageBytes); }

const ThreadStatus* PeerPageOf(uint32_t pid) {
  const ULONGLONG now = GetTickCount64();
  auto it = g_peers.find(pid);
  if (it != g_peers.end()) {
    if (now - it->second.mappedAt < kPeerPageMs) return it->second.page;
    Unmap(it->second);
    g_peers.erase(it);
  }
  const std::string& dir = CBrokerLink::Get().Dir();
  if (dir.empty()) return nullptr;
  int fd = open(vl_wire::StatusPath(dir, pid).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  void* p = mmap(nullptr, kPageBytes, PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (p == MAP_FAILED) return nullptr;
  if (g_peers.size() >= kMaxPeerPages) {
    for (auto& [ignored, peer] : g_peers) Unmap(peer);
    g_peers.clear();
  }
  PeerPage& peer = g_peers[pid];
  peer.page = static_cast<const ThreadStatus*>(p);
  peer.mappedAt = now;
  return peer.page;
}

}  // namespace

bool RemoteThreadIsHung(uint32_t pid, uint32_t tid) {
  std::lock_guard<std::mutex> lock(g_peerMu);
  const ThreadStatus* page = PeerPageOf(pid);
  if (!page) return false;
  for (size_t i = 0; i < kSlots; ++i)
    if (page[i].tid.load() == tid) return StatusIsHung(page[i]);
  return false;
}

}  // namespace vl_user
