#include "service/http/connection_pool.h"

#include <algorithm>

CConnectionPool::CConnectionPool(size_t ready, size_t ceiling, std::chrono::milliseconds retire_after)
    : ready_(ready), ceiling_(std::max(ready, ceiling)), retire_after_(retire_after) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t i = 0; i < ready; ++i) threads_.emplace_back(&CConnectionPool::Work, this);
}

CConnectionPool::~CConnectionPool() { shutdown(); }

void CConnectionPool::enqueue(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  Reap();
  jobs_.push_back(std::move(fn));
  if (idle_ < jobs_.size() && threads_.size() < ceiling_) threads_.emplace_back(&CConnectionPool::Work, this);
  wake_.notify_one();
}

void CConnectionPool::shutdown() {
  std::list<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    threads.swap(threads_);
    retired_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads) t.join();
}

size_t CConnectionPool::Threads() {
  std::lock_guard<std::mutex> lock(mutex_);
  Reap();
  return threads_.size();
}

void CConnectionPool::Reap() {
  for (std::thread::id id : retired_) {
    auto it = std::find_if(threads_.begin(), threads_.end(), [id](const std::thread& t) { return t.get_id() == id; });
    // It has left Work (or is about to, releasing the lock): the join is short.
    it->join();
    threads_.erase(it);
  }
  retired_.clear();
}

void CConnectionPool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    bool woken = wake_.wait_for(lock, retire_after_, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (!woken) {
      if (threads_.size() - retired_.size() > ready_) {
        retired_.push_back(std::this_thread::get_id());
        return;
      }
      continue;
    }
    // Jobs still queued at the stop hold connections: dropping them would leave their
    // sockets open, so they are served (the server's stop ends their waits at once).
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}
