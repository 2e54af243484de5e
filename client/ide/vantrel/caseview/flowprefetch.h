#pragma once
// CFlowPrefetch: fetches the contents of a case's flows on a worker thread, in list order, while
// the view builds their panes on the UI thread. Requests still go out one at a time (the
// interface manager serialises them); the waiting moves off the UI thread, and the replies are
// read on the taking thread, so the worker sends the next request as soon as one is answered.
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "client/ide/vantrel/caseview/flowrequests.h"

class CFlowPrefetch {
 public:
  explicit CFlowPrefetch(std::vector<std::wstring> flowIds);
  // Stops before the next flow not read yet and waits for the worker.
  ~CFlowPrefetch();
  CFlowPrefetch(const CFlowPrefetch&) = delete;
  CFlowPrefetch& operator=(const CFlowPrefetch&) = delete;

  // The contents of flow `index`, waiting until they are fetched; once per index.
  SFlowContents Take(size_t index);

 private:
  void Run();

  const std::vector<std::wstring> m_flowIds;
  std::vector<std::promise<SFlowContentsText>> m_promises;
  std::vector<std::future<SFlowContentsText>> m_futures;
  std::atomic<bool> m_stop{false};
  std::thread m_worker;
};
