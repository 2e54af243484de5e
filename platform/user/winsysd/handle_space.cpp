#include "platform/user/winsysd/handle_space.h"

#include <algorithm>

#include "platform/base/hresult.h"
#include "platform/user/winuser.h"

namespace {
// A new broker skips what its predecessor may have handed out after it last wrote the
// state file: the file records this much ahead of the handles given.
constexpr uint32_t kReserveStep = 0x00040000u;
}  // namespace

CHandleSpace::Block* CHandleSpace::ReadBlock(unsigned long a, unsigned long b) {
  // Only whole, non-overlapping blocks of what was handed out come back.
  if (a < kFirst || (a & 1) || b == 0 || b > (next_ - std::min<unsigned long>(a, next_)) / 2) return nullptr;
  uint32_t first = static_cast<uint32_t>(a), count = static_cast<uint32_t>(b);
  auto after = blocks_.lower_bound(first);
  bool overlaps = (after != blocks_.end() && after->first < first + count * 2) ||
                  (after != blocks_.begin() && std::prev(after)->first + std::prev(after)->second.count * 2 > first);
  if (overlaps) return nullptr;
  Block& block = blocks_[first];
  block.count = count;
  block.used.assign(count, false);
  return &block;
}

bool CHandleSpace::ReadStateLine(const std::string& kind, std::istream& rest, ULONGLONG now) {
  unsigned long a = 0, b = 0, pid = 0;
  if (kind == "handles") {
    if (rest >> a && a > next_ && a <= kLast) next_ = reservedUpTo_ = earlierUpTo_ = static_cast<uint32_t>(a + (a & 1));
    return true;
  }
  if (kind == "free") {
    if (!(rest >> a >> b)) return true;
    if (Block* block = ReadBlock(a, b)) {
      block->restUntil = now + limits_.quarantineMs;
      resting_.push_back(static_cast<uint32_t>(a));
    }
    return true;
  }
  if (kind != "held") return false;
  // Its process may still live and come back with its windows.
  if (!(rest >> a >> b >> pid) || pid == 0 || pid > 0x7FFFFFFFul) return true;
  if (Block* block = ReadBlock(a, b)) {
    block->lastHolder = static_cast<uint32_t>(pid);
    block->orphan = true;
    ++orphans_;
  }
  return true;
}

std::string CHandleSpace::StateLines() const {
  std::string text = "handles " + std::to_string(reservedUpTo_) + "\n";
  for (uint32_t first : resting_)
    text += "free " + std::to_string(first) + " " + std::to_string(blocks_.at(first).count) + "\n";
  for (const auto& entry : blocks_) {
    const Block& b = entry.second;
    uint32_t pid = b.orphan ? b.lastHolder : b.holder;
    if (pid != 0)
      text += "held " + std::to_string(entry.first) + " " + std::to_string(b.count) + " " + std::to_string(pid) + "\n";
  }
  return text;
}

CHandleSpace::Block* CHandleSpace::BlockOf(uint32_t h, uint32_t* first) {
  auto it = blocks_.upper_bound(h);
  if (it == blocks_.begin()) return nullptr;
  --it;
  if (h >= it->first + it->second.count * 2) return nullptr;
  *first = it->first;
  return &it->second;
}

void CHandleSpace::Hold(uint32_t first, Block& b, uint32_t pid) {
  if (b.orphan) --orphans_;
  b.orphan = false;
  b.holder = pid;
  b.lastHolder = pid;
  heldBy_[pid] += b.count;
  auto it = std::find(resting_.begin(), resting_.end(), first);
  if (it != resting_.end()) resting_.erase(it);
}

void CHandleSpace::Release(uint32_t first, Block& b, ULONGLONG now) {
  if (b.orphan) {
    b.orphan = false;
    --orphans_;
  } else if (b.holder == 0) {
    return;
  }
  auto held = heldBy_.find(b.holder);
  if (held != heldBy_.end() && (held->second -= b.count) == 0) heldBy_.erase(held);
  b.holder = 0;
  b.restUntil = now + limits_.quarantineMs;
  resting_.push_back(first);
  changed_ = true;
}

bool CHandleSpace::ReserveUpTo(uint32_t end) {
  if (end <= reservedUpTo_) return false;
  reservedUpTo_ = std::min<uint32_t>(end + kReserveStep, kLast);
  return true;
}

uint32_t CHandleSpace::Alloc(uint32_t pid, uint32_t count, ULONGLONG now, uint32_t* granted, DWORD* error) {
  auto held = heldBy_.find(pid);
  uint32_t room = limits_.perProcess - std::min(limits_.perProcess, held == heldBy_.end() ? 0u : held->second);
  uint32_t want = std::min(count, room);
  if (want == 0) {
    *error = ERROR_NOT_ENOUGH_QUOTA;
    return 0;
  }
  uint32_t first = 0;
  if (!resting_.empty() && blocks_.at(resting_.front()).restUntil <= now) {
    // The oldest block that has rested long enough; a larger one is split.
    first = resting_.front();
    Block& b = blocks_.at(first);
    if (b.count > want) {
      Block rest;
      rest.count = b.count - want;
      rest.used.assign(rest.count, false);
      rest.lastHolder = b.lastHolder;
      rest.restUntil = b.restUntil;
      resting_.front() = first + want * 2;
      blocks_.emplace(first + want * 2, std::move(rest));
      b.count = want;
    }
  } else if (next_ < kLast) {
    want = std::min(want, (kLast - next_) / 2);
    first = next_;
    next_ += want * 2;
    ReserveUpTo(next_);
  }
  if (first == 0 || want == 0) {
    *error = ERROR_NOT_ENOUGH_MEMORY;
    return 0;
  }
  Block& b = blocks_[first];
  b.count = std::min(b.count ? b.count : want, want);
  b.used.assign(b.count, false);
  b.usedCount = 0;
  b.live = 0;
  Hold(first, b, pid);
  changed_ = true;  // a later broker must know who holds it
  *granted = b.count;
  return first;
}

void CHandleSpace::CancelAlloc(uint32_t first) {
  auto it = blocks_.find(first);
  if (it == blocks_.end()) return;
  Block& b = it->second;
  Release(first, b, 0);
  b.restUntil = 0;  // never seen by anyone: free at once
  resting_.pop_back();
  resting_.push_front(first);
}

bool CHandleSpace::MayName(uint32_t pid, uint32_t h) {
  if (h < kFirst || h >= kLast || (h & 1) || pid == 0) return false;
  uint32_t first;
  Block* b = BlockOf(h, &first);
  if (!b) return h < earlierUpTo_;  // handed out by an earlier broker, or by none
  if (b->holder == pid) return true;
  if (b->holder != 0 || b->lastHolder != pid) return false;
  // Its process lost its connection, or its broker, and comes back with its windows.
  Hold(first, *b, pid);
  changed_ = true;
  return true;
}

void CHandleSpace::WindowAdded(uint32_t h) {
  uint32_t first;
  Block* b = BlockOf(h, &first);
  if (!b || b->holder == 0) return;
  size_t i = (h - first) / 2;
  if (!b->used[i]) {
    b->used[i] = true;
    ++b->usedCount;
  }
  ++b->live;
}

void CHandleSpace::WindowRemoved(uint32_t h, ULONGLONG now) {
  uint32_t first;
  Block* b = BlockOf(h, &first);
  if (!b || b->holder == 0 || b->live == 0) return;
  if (--b->live == 0 && b->usedCount == b->count) Release(first, *b, now);
}

void CHandleSpace::ProcessGone(uint32_t pid, ULONGLONG now) {
  if (!heldBy_.count(pid)) return;
  for (auto& entry : blocks_)
    if (entry.second.holder == pid) Release(entry.first, entry.second, now);
}

std::vector<uint32_t> CHandleSpace::OrphanHolders() const {
  std::vector<uint32_t> pids;
  for (const auto& entry : blocks_)
    if (entry.second.orphan && std::find(pids.begin(), pids.end(), entry.second.lastHolder) == pids.end())
      pids.push_back(entry.second.lastHolder);
  return pids;
}

void CHandleSpace::OrphanHolderGone(uint32_t pid, ULONGLONG now) {
  for (auto& entry : blocks_)
    if (entry.second.orphan && entry.second.lastHolder == pid) {
      Release(entry.first, entry.second, now);
      entry.second.lastHolder = 0;  // no one comes back for it
    }
}
