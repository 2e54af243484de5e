#pragma once
// The picker's browser calls on a worker thread of their own, so that the GUI thread
// never waits for the browser: a mouse move replaces the move still waiting (only the
// newest point matters), a pick waits behind the call in flight and drops the waiting
// move. The calls report back themselves (by CallAfter to the GUI thread).
//
// Concurrency: Move, Pick, Busy and the destructor are called from the GUI thread; the
// two call functions run on the worker only, one at a time.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/types.h"

class CPickWorker {
 public:
  typedef std::function<void(POINT)> Call;
  CPickWorker(Call move, Call pick);
  // Waits for the call in flight; what still waits is dropped.
  ~CPickWorker();
  CPickWorker(const CPickWorker&) = delete;
  CPickWorker& operator=(const CPickWorker&) = delete;

  void Move(POINT point);
  void Pick(POINT point);
  // Runs `call` on the worker after what is queued (session start and end).
  void Post(std::function<void()> call);
  // A pick waits or runs.
  bool PickPending() const;

 private:
  void Run();

  Call m_move;
  Call m_pick;
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::optional<POINT> m_movePoint;
  std::optional<POINT> m_pickPoint;
  std::vector<std::function<void()>> m_posted;
  bool m_picking = false;  // a pick runs
  bool m_stop = false;
  std::thread m_thread;
};
