#pragma once
// The broker's window handles. They are handed out in blocks, each held by one process
// and counted against that process's cap, so that no process can take the whole range.
// A block comes back once every handle in it has named a window and those windows are
// gone, or once its process is gone; it then waits out a quarantine before it is handed
// out again, so that a handle someone kept after its window died does not soon name a
// new window. What a later broker must not hand out again is kept in the state file, and
// so are the blocks held: a later broker gives such a block back to its process when that
// process names a window in it again, and takes it back once the process is gone.
#include <cstdint>
#include <deque>
#include <istream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/types.h"

class CHandleSpace {
 public:
  struct Limits {
    uint32_t perProcess = 65536;                 // handles one process may hold at once
    ULONGLONG quarantineMs = 10ull * 60 * 1000;  // how long a block rests before reuse
  };
  static constexpr uint32_t kFirst = 0x00020000u;
  static constexpr uint32_t kLast = 0x7FFFFFF0u;

  explicit CHandleSpace(Limits limits) : limits_(limits) {}

  // Takes one state line whose first word was `kind`; false when it is not ours.
  // Blocks read back as free wait out a new quarantine from `now`.
  bool ReadStateLine(const std::string& kind, std::istream& rest, ULONGLONG now);
  // Every line of ours for the state file.
  std::string StateLines() const;
  // Whether a change since the state file was last written should reach it.
  bool Changed() const { return changed_; }
  void MarkSaved() { changed_ = false; }

  // Up to `count` handles (step 2) for `pid`: *granted of them from the returned first
  // handle. 0 when none are left; *error then says why (the process is at its cap, or
  // the range is used up until blocks come out of quarantine).
  uint32_t Alloc(uint32_t pid, uint32_t count, ULONGLONG now, uint32_t* granted, DWORD* error);
  // Undoes the Alloc that returned `first` (its grant could not be recorded).
  void CancelAlloc(uint32_t first);
  // Whether `pid` may give a window handle `h`: one of its blocks, a block it held until
  // it lost its connection, or a handle an earlier broker may have given it.
  bool MayName(uint32_t pid, uint32_t h);
  // A window entered or left the table.
  void WindowAdded(uint32_t h);
  void WindowRemoved(uint32_t h, ULONGLONG now);
  // The process has no connection left: its blocks come back.
  void ProcessGone(uint32_t pid, ULONGLONG now);
  // The processes holding blocks an earlier broker gave and that have not come back.
  bool HasOrphans() const { return orphans_ != 0; }
  std::vector<uint32_t> OrphanHolders() const;
  // `pid` is gone: its blocks from an earlier broker come back.
  void OrphanHolderGone(uint32_t pid, ULONGLONG now);

 private:
  struct Block {
    uint32_t count = 0;
    uint32_t holder = 0;      // the process holding it; 0 while it rests or is free
    uint32_t lastHolder = 0;  // who held it last (0: unknown)
    std::vector<bool> used;   // handles that have named a window
    uint32_t usedCount = 0;
    uint32_t live = 0;        // its windows now in the table
    ULONGLONG restUntil = 0;  // end of the quarantine
    bool orphan = false;      // held under an earlier broker by lastHolder, not yet back
  };

  Block* BlockOf(uint32_t h, uint32_t* first);
  void Hold(uint32_t first, Block& b, uint32_t pid);
  void Release(uint32_t first, Block& b, ULONGLONG now);
  bool ReserveUpTo(uint32_t end);
  // A block of the state file (`a` handles from `first`) not overlapping one already read.
  Block* ReadBlock(unsigned long first, unsigned long count);

  Limits limits_;
  std::map<uint32_t, Block> blocks_;               // by first handle
  std::deque<uint32_t> resting_;                   // unheld blocks, oldest release first
  std::unordered_map<uint32_t, uint32_t> heldBy_;  // pid → handles held
  uint32_t next_ = kFirst;                         // the first handle never handed out
  uint32_t reservedUpTo_ = kFirst;                 // what the state file says may have been
  uint32_t earlierUpTo_ = kFirst;                  // handles below this may be an earlier broker's
  size_t orphans_ = 0;                             // blocks with `orphan` set
  bool changed_ = false;
};
