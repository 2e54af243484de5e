#include "client/web/lumbrel/run/runner.h"

#include <signal.h>

#include "client/common/log/log.h"
#include "client/web/lumbrel/run/runningmanager.h"

BOOL CRunner::Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    const WarmStart* warm) {
  VL_LOG_ENTER();
  m_stopped = false;
  if (m_runEnded) {
    m_stopped = true;
    return FALSE;
  }
  m_state = State::Running;
  if (StartChild(argv, environment, warm)) return TRUE;
  m_state = State::Ended;
  return FALSE;
}

void CRunner::Stop() {
  VL_LOG_ENTER();
  if (m_state == State::Ended) return;
  if (SignalChildGroup({SIGCONT, SIGKILL})) {
    VL_LOG_INFO(L"KILL python");
    m_stopped = true;
  }
}

void CRunner::EndRun() {
  m_runEnded = true;
  Stop();
  DiscardWarmChild();
}

void CRunner::OnChildStarted() {
  if (m_runEnded && SignalChildGroup({SIGCONT, SIGKILL})) m_stopped = true;
}

void CRunner::Suspend() {
  State running = State::Running;
  if (m_state.compare_exchange_strong(running, State::Suspended) && !SignalChildGroup({SIGSTOP}))
    m_state = State::Ended;
}

void CRunner::Resume() {
  State suspended = State::Suspended;
  if (m_state.compare_exchange_strong(suspended, State::Running) && !SignalChildGroup({SIGCONT}))
    m_state = State::Ended;
}

void CRunner::OnStdOutput(const std::wstring& text) {
  if (m_owner) m_owner->OnOutput(text);
}

void CRunner::OnStdError(const std::wstring& text) {
  if (m_owner) m_owner->OnOutput(text);
}
