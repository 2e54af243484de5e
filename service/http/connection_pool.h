#pragma once
// The threads that serve connections. A connection keeps its thread while it is
// open, so a fixed pool would let as many slow clients as threads shut everyone else
// out: this pool keeps a number of threads ready and starts more while all are busy,
// up to a ceiling; connections beyond that wait their turn.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CConnectionPool : public httplib::TaskQueue {
 public:
  CConnectionPool(size_t ready, size_t ceiling);
  ~CConnectionPool() override;

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

 private:
  void Work();

  const size_t ceiling_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stopping_ = false;
};
