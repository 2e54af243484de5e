#include "client/web/ferrund/action/stepreports.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "client/common/log/log.h"

namespace {

struct Queue {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::function<void()>> waiting;
  bool running = false;  // the thread is there and takes more
  std::thread thread;
};

// Outlives every report, also while the process exits.
Queue& TheQueue() {
  static Queue* queue = new Queue;
  return *queue;
}

// Sends the reports one after the other; once told to end, it ends when none is left.
void Serve(Queue& queue) {
  std::unique_lock<std::mutex> hold(queue.lock);
  for (;;) {
    queue.changed.wait(hold, [&] { return !queue.waiting.empty() || !queue.running; });
    if (queue.waiting.empty()) return;
    std::function<void()> next = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    hold.unlock();
    try {
      next();
    } catch (const std::exception& e) {
      VL_LOG_ERROR(std::string("a step report was not sent: ") + e.what());
    }
    hold.lock();
  }
}

}  // namespace

namespace step_reports {

void Post(std::function<void()> sending) {
  Queue& queue = TheQueue();
  std::lock_guard<std::mutex> hold(queue.lock);
  queue.waiting.push_back(std::move(sending));
  if (!queue.running) {
    queue.running = true;
    queue.thread = std::thread(Serve, std::ref(queue));
  }
  queue.changed.notify_all();
}

void Flush() {
  Queue& queue = TheQueue();
  std::thread ending;
  {
    std::lock_guard<std::mutex> hold(queue.lock);
    if (!queue.running) return;
    queue.running = false;
    ending = std::move(queue.thread);
    queue.changed.notify_all();
  }
  ending.join();
}

}  // namespace step_reports
