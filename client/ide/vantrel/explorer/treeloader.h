#pragma once
// CTreeLoader: fills an explorer tree from the service on a worker thread of its own. It asks
// for one folder level at a time, depth first, orders and repairs each level (treerequests.h)
// and hands every level to `deliver` on the worker thread; the pane moves it to the GUI thread.
// The worker never waits on the GUI, so Stop() may join it from the GUI thread.
#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "client/ide/vantrel/explorer/treerequests.h"

struct SLoadedLevel {
  std::wstring parentId;  // "0": the top level
  std::vector<STreeRecord> items;
};

class CTreeLoader {
 public:
  typedef std::function<void(SLoadedLevel level)> Deliver;
  // `done` runs on the worker after the last level, with the number of items read.
  CTreeLoader(ETreeKind kind, std::wstring projectId, Deliver deliver, std::function<void(int count)> done);
  ~CTreeLoader();
  void Start();
  // Sets the stop flag and waits for the worker (it ends after its current request).
  void Stop();
  bool IsRunning() const { return m_running.load(); }

 private:
  void Run();
  void LoadFolder(const std::wstring& parentId, std::set<std::wstring>* ancestors, int* count);

  CTreeRequests m_requests;
  std::wstring m_projectId;
  Deliver m_deliver;
  std::function<void(int)> m_done;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_running{false};
  std::thread m_thread;
};
