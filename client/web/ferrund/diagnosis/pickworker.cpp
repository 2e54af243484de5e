#include "client/web/ferrund/diagnosis/pickworker.h"

CPickWorker::CPickWorker(Call move, Call pick) : move_(std::move(move)), pick_(std::move(pick)) {
  thread_ = std::thread([this] { Run(); });
}

CPickWorker::~CPickWorker() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CPickWorker::Move(POINT point) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (pick_point_) return;  // the pick decides what is under the pointer
    move_point_ = point;
  }
  wake_.notify_all();
}

void CPickWorker::Pick(POINT point) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    move_point_.reset();
    pick_point_ = point;
  }
  wake_.notify_all();
}

void CPickWorker::Post(std::function<void()> call) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    posted_.push_back(std::move(call));
  }
  wake_.notify_all();
}

bool CPickWorker::PickPending() const {
  std::lock_guard<std::mutex> guard(lock_);
  return picking_ || pick_point_.has_value();
}

void CPickWorker::Run() {
  std::unique_lock<std::mutex> guard(lock_);
  while (true) {
    wake_.wait(guard, [this] { return stop_ || move_point_ || pick_point_ || !posted_.empty(); });
    if (stop_) return;
    if (!posted_.empty()) {
      std::function<void()> call = std::move(posted_.front());
      posted_.erase(posted_.begin());
      guard.unlock();
      call();
      guard.lock();
    } else if (pick_point_) {
      const POINT point = *pick_point_;
      pick_point_.reset();
      picking_ = true;
      guard.unlock();
      pick_(point);
      guard.lock();
      picking_ = false;
    } else {
      const POINT point = *move_point_;
      move_point_.reset();
      guard.unlock();
      move_(point);
      guard.lock();
    }
  }
}
