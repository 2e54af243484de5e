#pragma once
// The threads that serve requests whose head has arrived (see connection_hub.h). A
// request keeps its thread while its body arrives and its reply is written, so this
// pool keeps a number of threads ready and starts more while all are busy, up to a
// ceiling; requests beyond that wait their turn. Threads above the ready number end
// after they have been idle for a while.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

class CConnectionPool : public httplib::TaskQueue {
 public:
  CConnectionPool(size_t ready, size_t ceiling, std::chrono::milliseconds retire_after = std::chrono::seconds(30));
  ~CConnectionPool() override;

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;
  // Threads that serve or wait for work.
  size_t Threads();

 private:
  void Work();
  // Joins the threads that have ended; the lock is held.
  void Reap();

  const size_t ready_;
  const size_t ceiling_;
  const std::chrono::milliseconds retire_after_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::list<std::thread> threads_;
  std::vector<std::thread::id> retired_;
  size_t idle_ = 0;
  bool stopping_ = false;
};
