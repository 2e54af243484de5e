#include "client/ide/vantrel/caseview/flowprefetch.h"

#include <exception>
#include <utility>

CFlowPrefetch::CFlowPrefetch(std::vector<std::wstring> flowIds)
    : m_flowIds(std::move(flowIds)), m_promises(m_flowIds.size()) {
  for (auto& promise : m_promises) m_futures.push_back(promise.get_future());
  m_worker = std::thread([this] { Run(); });
}

CFlowPrefetch::~CFlowPrefetch() {
  m_stop = true;
  m_worker.join();
}

void CFlowPrefetch::Run() {
  for (size_t i = 0; i < m_flowIds.size() && !m_stop; ++i) {
    try {
      m_promises[i].set_value(FetchFlowContents(m_flowIds[i]));
    } catch (...) {
      m_promises[i].set_exception(std::current_exception());
    }
  }
}

SFlowContents CFlowPrefetch::Take(size_t index) { return ReadFlowContents(m_futures.at(index).get()); }
