#include "service/http/connection_pool.h"

#include <algorithm>

CConnectionPool::CConnectionPool(size_t ready, size_t ceiling) : ceiling_(std::max(ready, ceiling)) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < ready; ++i) threads_.emplace_back(&CConnectionPool::Work, this);
}

CConnectionPool::~CConnectionPool() { shutdown(); }

void CConnectionPool::enqueue(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(fn));
  if (idle_ < jobs_.size() && threads_.size() < ceiling_) threads_.emplace_back(&CConnectionPool::Work, this);
  wake_.notify_one();
}

void CConnectionPool::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& t : threads) t.join();
}

void CConnectionPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    // Jobs still queued at the stop are connections: dropping them closes nothing,
    // so they are served (the server's stop ends their waits at once).
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}
