#pragma once
// CRunner: the interpreter process of one node. Suspend and resume freeze and thaw its whole
// process group; stop ends the group (a script's own children included).
#include <atomic>

#include "client/web/lumbrel/run/redirector.h"

class CRunningManager;

class CRunner : public CRedirector {
 public:
  enum class State { Running, Suspended, Ended };

  void SetOwner(CRunningManager* owner) { m_owner = owner; }
  // Runs the interpreter to its end; FALSE when it could not start. With `warm`, an
  // interpreter started ahead is used when there is one, and the next is started ahead
  // (CRedirector::StartChild).
  BOOL Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const WarmStart* warm = nullptr);
  // Ends the running interpreter, if any; one started ahead stays for the next node.
  void Stop();
  // Ends the running interpreter, the one started ahead and any started after them, until the
  // next run begins: a stop that comes while a node is being prepared still ends that node.
  void EndRun();
  void BeginRun() { m_runEnded = false; }
  void Suspend();
  void Resume();
  State GetState() const { return m_state; }
  // The last interpreter was ended by Stop.
  bool WasStopped() const { return m_stopped; }

 protected:
  void OnStdOutput(const std::wstring& text) override;
  void OnStdError(const std::wstring& text) override;
  void OnChildStarted() override;
  void OnChildEnded() override { m_state = State::Ended; }
  bool MayKeepWarmChild() override { return !m_runEnded; }

 private:
  CRunningManager* m_owner = nullptr;
  std::atomic<State> m_state{State::Ended};
  std::atomic<bool> m_stopped{false};
  std::atomic<bool> m_runEnded{false};
};
