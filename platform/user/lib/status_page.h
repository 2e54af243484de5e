#pragma once
// Whether a thread is responsive, readable by other processes: each process keeps
// one small shared page ("s<pid>" in the runtime folder) with a slot per thread
// that has an endpoint.
#include <atomic>
#include <cstdint>

namespace vl_user {

struct ThreadStatus {
  std::atomic<uint32_t> tid;
  std::atomic<uint32_t> waiting;   // 1 while the thread waits for messages
  std::atomic<uint64_t> lastSeen;  // tick of the last wait or pump
};

// A slot for the calling process's thread (a private one when no page can be made).
ThreadStatus* AcquireThreadStatus(uint32_t tid);
void ReleaseThreadStatus(ThreadStatus* slot);
// Hung: not waiting and not seen for 5 s.
bool StatusIsHung(const ThreadStatus& s);
// For a thread of another process; false when unknown.
bool RemoteThreadIsHung(uint32_t pid, uint32_t tid);

}  // namespace vl_user
