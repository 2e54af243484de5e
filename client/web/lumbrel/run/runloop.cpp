// The run thread's message loop: cursor moves over the run list, and one node played per
// WM_USER_RUN_CURSOR.
#include <unistd.h>

#include <future>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/log/log.h"
#include "client/common/report/reportcommon.h"
#include "client/web/lumbrel/run/outputjudge.h"
#include "client/web/lumbrel/run/runmessages.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "client/web/lumbrel/run/runthread.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"

namespace {

struct SHandler {
  UINT message;
  void (CRunThread::*handle)(WPARAM);
};

bool ReportsEnabled() { return CRunConfig::GetInstance()->GetViewResult() != 0; }

}  // namespace

BOOL CRunThread::InitRunJson(const std::wstring& request) {
  m_request = request;
  std::string error;
  if (m_list.Parse(WideToUtf8(request), &error)) return TRUE;
  VL_LOG_ERROR("the run request cannot be played: " + error);
  return Fail(error);
}

BOOL CRunThread::Start() {
  if (m_list.Entries().empty()) return Fail(m_failure.empty() ? "the run request names no node" : m_failure);
  CRunningManager::GetInstance()->BeginRun();
  std::promise<void> ready;
  std::future<void> started = ready.get_future();
  m_thread = std::thread([this, &ready] {
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here on
    m_threadId = GetCurrentThreadId();
    ready.set_value();
    ThreadMain();
  });
  started.wait();
  while (!PostThreadMessage(m_threadId, WM_USER_RUN_FIRST, 0, 0)) {
    VL_LOG_ERROR("PostThreadMessage failed with error " + std::to_string(GetLastError()));
    Sleep(100);
  }
  return TRUE;
}

void CRunThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

void CRunThread::ThreadMain() {
  CRunningManager::GetInstance()->StartAhead();
  if (ReportsEnabled()) CReportCommon::ReportStart(m_request);
  MSG msg;
  while (NextMessage(msg)) Dispatch(msg);
  // Exit: nothing of the run is left behind, and the dialog learns that the run is over.
  CRunningManager::GetInstance()->Stop();
  RemoveRunFolder();
  m_ended = true;
  if (m_dialog) PostMessage(m_dialog, WM_COMMAND, IDCANCEL, 0);
}

void CRunThread::Dispatch(const MSG& msg) {
  static const SHandler handlers[] = {
      {WM_USER_RUN_FIRST, &CRunThread::OnUserRunFirst},        {WM_USER_RUN_NEXT, &CRunThread::OnUserRunNext},
      {WM_USER_RUN_NODE, &CRunThread::OnUserRunNode},          {WM_USER_RUN_CURSOR, &CRunThread::OnUserRunCursor},
      {WM_USER_RUN_NEXT_FLOW, &CRunThread::OnUserRunNextFlow}, {WM_USER_RUN_NEXT_CASE, &CRunThread::OnUserRunNextCase},
  };
  for (const SHandler& h : handlers) {
    if (h.message != msg.message) continue;
    m_answerDue = false;
    return (this->*h.handle)(msg.wParam);
  }
}

bool CRunThread::NextMessage(MSG& msg) {
  while (m_answerDue) {
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return msg.message != WM_QUIT;
    bool held;
    {
      std::lock_guard<std::mutex> hold(m_gateLock);
      held = m_held && !m_stopping;
    }
    // A suspended run does not use up the dialog's time.
    if (held) {
      PassGate();
      m_answerDeadline = GetTickCount() + m_answerBoundMs;
      continue;
    }
    const LONG left = LONG(m_answerDeadline - GetTickCount());
    if (left <= 0) {
      m_answerDue = false;
      EndRun("the running dialog did not pass on the end of node " + WideToUtf8(m_answerNode) + " within " +
             std::to_string(m_answerBoundMs) + " ms");
      break;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left), QS_ALLINPUT);
  }
  return GetMessage(&msg, nullptr, 0, 0) > 0;
}

void CRunThread::SendNodeEnd(const std::wstring& nodeId, UINT msg, WPARAM wParam) {
  if (!m_dialog || !IsWindow(m_dialog)) {
    return EndRun("node " + WideToUtf8(nodeId) + " ended, but the running dialog is gone");
  }
  if (SendToDialog(msg, wParam, 0) < 0) return;  // stopped: the thread's end follows
  m_answerDue = true;
  m_answerNode = nodeId;
  m_answerDeadline = GetTickCount() + m_answerBoundMs;
}

// The cursor's node is played, or the run ends when the move left no node to play.
void CRunThread::PlayFromCursor() { PostThreadMessage(m_threadId, WM_USER_RUN_CURSOR, 0, 0); }

void CRunThread::OnUserRunFirst(WPARAM) {
  if (!m_list.First()) {
    VL_LOG_ERROR(L"runData size zero.");
    return EndRun("the run request names no node");
  }
  PlayFromCursor();
}

void CRunThread::OnUserRunNext(WPARAM) {
  m_list.Next();
  PlayFromCursor();
}

// A node the run does not hold leaves the cursor where it is and plays nothing.
void CRunThread::OnUserRunNode(WPARAM node) {
  if (m_list.ToNode(int(node))) PlayFromCursor();
}

void CRunThread::OnUserRunNextFlow(WPARAM) {
  CRunningManager::GetInstance()->GetRunner().Stop();
  m_list.NextFlow();
  PlayFromCursor();
}

void CRunThread::OnUserRunNextCase(WPARAM) {
  CRunningManager::GetInstance()->GetRunner().Stop();
  m_list.NextCase();
  PlayFromCursor();
}

void CRunThread::OnUserRunCursor(WPARAM) {
  if (!m_list.Valid()) return PostQuitMessage(0);
  const RunEntry entry = m_list.Current();
  bool ran = RunNode(std::to_wstring(entry.node));
  if (ran && ReportsEnabled())
    CReportCommon::ReportUpdate(entry.project, m_list.RunId(), entry.testCase, entry.flow, entry.node);
}

void CRunThread::EndRun(const std::string& reason) {
  VL_LOG_ERROR(reason);
  m_failure = reason;
  PostQuitMessage(0);
}

LRESULT CRunThread::SendToDialog(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!PassGate()) return -1;
  return m_dialog ? SendMessage(m_dialog, msg, wParam, lParam) : 0;
}

bool CRunThread::TellDialog(UINT msg, const std::wstring& text) {
  return SendToDialog(msg, 0, reinterpret_cast<LPARAM>(text.c_str())) >= 0;
}

// Each step waits while the run is suspended and gives up once it is stopped.
BOOL CRunThread::PrepareNode(const std::wstring& nodeId, SPreparedNode& node, bool tellDialog) {
  std::vector<StepData> steps;
  node.nodeId = nodeId;
  return PassGate() && GetModuleID(nodeId, node.moduleId) &&
         (!tellDialog || TellDialog(WM_RUN_MODULE_STEPS, node.moduleId)) && PassGate() &&
         GetModuleName(node.moduleId, node.moduleName) &&
         (!tellDialog || TellDialog(WM_RUN_MODULE_NAME, node.moduleName)) && PassGate() &&
         GetSteps(node.moduleId, steps) && UpdateSteps(nodeId, steps) && CreateRunningScript(steps, node.script) &&
         CreateRunningXml(steps, node.script, node.xml);
}

void CRunThread::PrepareNextAhead() {
  CRunList ahead = m_list;
  if (!ahead.Next()) return;
  const std::wstring nodeId = std::to_wstring(ahead.Current().node);
  m_failureKept = m_failure;  // a failure ahead is the next node's to meet, not this one's
  m_preparing = std::thread([this, nodeId] { m_preparedOk = PrepareNode(nodeId, m_prepared, false); });
}

void CRunThread::FinishPreparingAhead() {
  if (!m_preparing.joinable()) return;
  m_preparing.join();
  m_failure = m_failureKept;
}

void CRunThread::DiscardPreparedAhead() {
  for (const std::wstring* file : {&m_prepared.script, &m_prepared.xml})
    if (!file->empty()) unlink(WideToUtf8(*file).c_str());
  m_prepared = SPreparedNode();
  m_preparedOk = false;
}

bool CRunThread::RunNode(const std::wstring& nodeId) {
  SPreparedNode node;
  bool prepared;
  if (m_preparedOk && m_prepared.nodeId == nodeId) {
    std::swap(node, m_prepared);
    m_preparedOk = false;
    prepared = PassGate() && TellDialog(WM_RUN_MODULE_STEPS, node.moduleId) && PassGate() &&
               TellDialog(WM_RUN_MODULE_NAME, node.moduleName) && PassGate();
  } else {
    DiscardPreparedAhead();
    prepared = PrepareNode(nodeId, node, true) && PassGate();
  }
  if (!prepared) {
    if (!Stopping()) EndRun(m_failure);
    return false;
  }
  CRunningManager* manager = CRunningManager::GetInstance();
  manager->FindInterpreter();
  PrepareNextAhead();
  manager->Run(m_dialog, node.script, nodeId);
  FinishPreparingAhead();
  const EErrorHandling errorHandling = CConfig::GetInstance()->GetErrorHandlingMode();
  if (m_list.IsCaseLastNode() && errorHandling == EErrorHandling::NextCase && m_closeAllBrowsers) m_closeAllBrowsers();

  NodeVerdict verdict = JudgeNodeOutput(manager->GetOutput(), manager->GetEnd(), manager->WasStopped(), errorHandling);
  switch (verdict.outcome) {
    case ENodeOutcome::Next: SendNodeEnd(nodeId, WM_USER_RUN_NEXT, 0); break;
    case ENodeOutcome::NextCase:
      VL_LOG_INFO(L"we will close all browser and jump to next case.");
      if (m_closeAllBrowsers) m_closeAllBrowsers();
      SendNodeEnd(nodeId, WM_USER_RUN_NEXT_CASE, 0);
      break;
    case ENodeOutcome::Jump: {
      VL_LOG_INFO(L"we will jump to node : " + nodeId);
      if (!m_list.HasNode(verdict.jumpNode)) {
        EndRun("node " + WideToUtf8(nodeId) + " asked for a jump to node " + std::to_string(verdict.jumpNode) +
               ", which the run does not play");
        break;
      }
      SendNodeEnd(nodeId, WM_USER_RUN_NODE, WPARAM(verdict.jumpNode));
      break;
    }
    case ENodeOutcome::EndRun: EndRun("node " + WideToUtf8(nodeId) + ": " + verdict.reason); break;
    case ENodeOutcome::NotJudged: break;
  }
  return true;
}

bool CRunThread::PassGate() {
  std::unique_lock<std::mutex> hold(m_gateLock);
  m_gateOpen.wait(hold, [this] { return !m_held || m_stopping; });
  return !m_stopping;
}

bool CRunThread::Stopping() {
  std::lock_guard<std::mutex> hold(m_gateLock);
  return m_stopping;
}

void CRunThread::Suspend() {
  {
    std::lock_guard<std::mutex> hold(m_gateLock);
    m_held = true;
  }
  CRunningManager::GetInstance()->Suspend();
}

void CRunThread::Resume() {
  CRunningManager::GetInstance()->Resume();
  {
    std::lock_guard<std::mutex> hold(m_gateLock);
    m_held = false;
  }
  m_gateOpen.notify_all();
}

void CRunThread::Stop() {
  {
    std::lock_guard<std::mutex> hold(m_gateLock);
    m_stopping = true;
  }
  Resume();
  CRunningManager::GetInstance()->Stop();
  if (m_threadId) PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
}
