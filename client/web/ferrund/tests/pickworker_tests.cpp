// The picker's worker: moves coalesce to the newest point, a pick waits behind the call
// in flight and drops waiting moves, the destructor waits for the call in flight.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "client/web/ferrund/diagnosis/pickworker.h"

namespace {

// Calls are recorded; the first move holds the worker until released.
struct Recorder {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::pair<char, LONG>> calls;
  bool holding = true;
  bool entered = false;

  void Record(char kind, POINT point) {
    std::unique_lock<std::mutex> guard(lock);
    calls.push_back({kind, point.x});
    entered = true;
    changed.notify_all();
    changed.wait(guard, [this] { return !holding; });
  }
  void WaitEntered() {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return entered; });
  }
  void Release() {
    std::lock_guard<std::mutex> guard(lock);
    holding = false;
    changed.notify_all();
  }
  void WaitCalls(size_t n) {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [&] { return calls.size() >= n; });
  }
};

}  // namespace

TEST(PickWorker, MovesCoalesceToTheNewestPoint) {
  Recorder recorder;
  CPickWorker worker([&](POINT p) { recorder.Record('m', p); }, [&](POINT p) { recorder.Record('p', p); });
  worker.Move(POINT{1, 0});
  recorder.WaitEntered();
  for (LONG x = 2; x <= 50; ++x) worker.Move(POINT{x, 0});
  recorder.Release();
  recorder.WaitCalls(2);
  worker.Post([] {});
  std::vector<std::pair<char, LONG>> expected = {{'m', 1}, {'m', 50}};
  std::lock_guard<std::mutex> guard(recorder.lock);
  EXPECT_EQ(expected, recorder.calls);
}

TEST(PickWorker, APickWaitsBehindTheCallInFlightAndDropsWaitingMoves) {
  Recorder recorder;
  {
    CPickWorker worker([&](POINT p) { recorder.Record('m', p); }, [&](POINT p) { recorder.Record('p', p); });
    worker.Move(POINT{1, 0});
    recorder.WaitEntered();
    worker.Move(POINT{2, 0});
    worker.Pick(POINT{3, 0});
    EXPECT_TRUE(worker.PickPending());
    worker.Move(POINT{4, 0});  // the pick decides: later moves are not asked
    recorder.Release();
    recorder.WaitCalls(2);
  }  // joins
  std::vector<std::pair<char, LONG>> expected = {{'m', 1}, {'p', 3}};
  EXPECT_EQ(expected, recorder.calls);
}
