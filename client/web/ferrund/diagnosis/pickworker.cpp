#include "client/web/ferrund/diagnosis/pickworker.h"

CPickWorker::CPickWorker(Call move, Call pick) : m_move(std::move(move)), m_pick(std::move(pick)) {
  m_thread = std::thread([this] { Run(); });
}

CPickWorker::~CPickWorker() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_stop = true;
  }
  m_wake.notify_all();
  m_thread.join();
}

void CPickWorker::Move(POINT point) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pickPoint) return;  // the pick decides what is under the pointer
    m_movePoint = point;
  }
  m_wake.notify_all();
}

void CPickWorker::Pick(POINT point) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_movePoint.reset();
    m_pickPoint = point;
  }
  m_wake.notify_all();
}

void CPickWorker::Post(std::function<void()> call) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_posted.push_back(std::move(call));
  }
  m_wake.notify_all();
}

bool CPickWorker::PickPending() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_picking || m_pickPoint.has_value();
}

void CPickWorker::Run() {
  std::unique_lock<std::mutex> guard(m_lock);
  while (true) {
    m_wake.wait(guard, [this] { return m_stop || m_movePoint || m_pickPoint || !m_posted.empty(); });
    if (m_stop) return;
    if (!m_posted.empty()) {
      std::function<void()> call = std::move(m_posted.front());
      m_posted.erase(m_posted.begin());
      guard.unlock();
      call();
      guard.lock();
    } else if (m_pickPoint) {
      const POINT point = *m_pickPoint;
      m_pickPoint.reset();
      m_picking = true;
      guard.unlock();
      m_pick(point);
      guard.lock();
      m_picking = false;
    } else {
      const POINT point = *m_movePoint;
      m_movePoint.reset();
      guard.unlock();
      m_move(point);
      guard.lock();
    }
  }
}
