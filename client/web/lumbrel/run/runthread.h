#pragma once
// CRunThread: plays a run request node by node. For each node it asks the service for the
// module behind the node and its steps, completes the steps' parameters from the node's step
// settings, writes the run script and the running XML file into the run's private folder and
// has the running manager play the script in the interpreter.
//
// Anything the run cannot do without guessing ends the run: a service reply that is refused
// or cannot be read, a file not written, a method name that is no identifier. The reason is
// kept in LastFailure() for the one place that reports it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "client/common/stepaction/stepdata.h"
#include "client/web/lumbrel/run/runlist.h"
#include "platform/base/types.h"
#include "platform/user/winuser.h"

//
// The thread talks to the running dialog with the messages of runmessages.h: it sends the
// module's id and name and the outcome of each node, the dialog posts back where to go on.
class CRunThread {
 public:
  CRunThread() = default;
  ~CRunThread();
  CRunThread(const CRunThread&) = delete;
  CRunThread& operator=(const CRunThread&) = delete;

  // --- The thread (called on the dialog's thread) -------------------------------------------
  void InitRunDlg(HWND dialog) { m_dialog = dialog; }
  // Reads the run request; FALSE (reason in LastFailure) when it names no node to play.
  BOOL InitRunJson(const std::wstring& request);
  // Starts the thread and has it play from the first node. When it ends it posts IDCANCEL
  // to the dialog; LastFailure then says why the run ended early, empty when it did not.
  BOOL Start();
  // Waits until the thread has ended.
  void Join();
  // Suspend holds the interpreter's process group and the thread before its next interpreter
  // start, message or request; Resume lets both go on; Stop ends the interpreter and the run.
  void Suspend();
  void Resume();
  void Stop();
  DWORD GetThreadId() const { return m_threadId; }
  // TRUE once the thread has finished its run (set before its IDCANCEL is posted).
  bool HasEnded() const { return m_ended; }
  // Closes every browser of the stand-in Internet Explorer (error handling NextCase, end of a case).
  void SetCloseAllBrowsers(std::function<void()> close) { m_closeAllBrowsers = std::move(close); }
  const CRunList& GetRunList() const { return m_list; }
  // How long the thread waits for the dialog to pass a node's end back as the next navigation
  // message; past it the run ends with a failure.
  void SetDialogAnswerBound(DWORD ms) { m_answerBoundMs = ms; }
  static constexpr DWORD kDialogAnswerBoundMs = 10000;

  // --- The node's module and steps (service requests) -----------------------------------
  BOOL GetModuleID(const std::wstring& nodeId, std::wstring& moduleId);
  BOOL GetModuleName(const std::wstring& moduleId, std::wstring& moduleName);
  // Appends one record per step of the module, in the service's order.
  BOOL GetSteps(const std::wstring& moduleId, std::vector<StepData>& steps);
  BOOL GetStepScript(const std::wstring& stepId, std::wstring& objectText, std::wstring& methodName,
                     std::wstring& params);
  BOOL GetStepXML(const std::wstring& stepId, std::wstring& objectXml);
  BOOL GetNodeStepInputParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& value,
                              int& inputType, int& inputSource);
  BOOL GetNodeStepOutputParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& property,
                               int& outputType, int& outputTarget);
  BOOL GetNodeStepCheckParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& property,
                              std::wstring& constant, int& matching, int& checkType, int& checkTarget);
  BOOL GetNodeStepCloseParams(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& property,
                              std::wstring& constantValue, int& matching, int& closeType, int& closeSource);
  // Rewrites each step's parameters as the Python argument list its method takes in this
  // node, from the node's step settings.
  BOOL UpdateSteps(const std::wstring& nodeId, std::vector<StepData>& steps);

  // --- The node's files --------------------------------------------------------------------
  // The run's private folder (0700), made on first use and removed with everything in it
  // when the run ends (or by RemoveRunFolder).
  const std::string& RunFolder();
  void RemoveRunFolder();
  // Writes "vl_<hex>.py" into the run folder: the header that imports the run module, then a
  // line per step. The object texts and script-step texts are the service's code; values
  // reach the script only as string literals.
  BOOL CreateRunningScript(const std::vector<StepData>& steps, std::wstring& scriptPath);
  // Writes the object descriptions of the steps beside the script ("vl_<hex>.xml").
  BOOL CreateRunningXml(const std::vector<StepData>& steps, const std::wstring& scriptPath, std::wstring& xmlPath);

  const std::string& LastFailure() const { return m_failure; }

 private:
  BOOL Fail(std::string reason);
  void ThreadMain();
  // The thread's next message; false at WM_QUIT. While the dialog owes the answer to a node's
  // end the wait is bounded, and no answer in time ends the run.
  bool NextMessage(MSG& msg);
  // Sends a node's end to the dialog, which passes it back as the next navigation message.
  void SendNodeEnd(const std::wstring& nodeId, UINT msg, WPARAM wParam);
  void Dispatch(const MSG& msg);
  void OnUserRunFirst(WPARAM);
  void OnUserRunNext(WPARAM);
  void OnUserRunNode(WPARAM node);
  void OnUserRunCursor(WPARAM);
  void OnUserRunNextFlow(WPARAM);
  void OnUserRunNextCase(WPARAM);
  void PlayFromCursor();
  // Plays one node; true when its interpreter ran.
  bool RunNode(const std::wstring& nodeId);
  // A node's module, steps and files, ready to play.
  struct SPreparedNode {
    std::wstring nodeId, moduleId, moduleName, script, xml;
  };
  // The service requests and files of a node, with the dialog told the module's id and name as
  // they come when `tellDialog`; FALSE (reason in LastFailure) when one fails, or when the run
  // is stopped.
  BOOL PrepareNode(const std::wstring& nodeId, SPreparedNode& node, bool tellDialog);
  // Sends the node's module id or name to the dialog; false once the run is stopped.
  bool TellDialog(UINT msg, const std::wstring& text);
  // While a node plays, the node the run goes to next in order is prepared on a thread of its
  // own (each request still waits while the run is suspended); the node that follows uses it
  // when it is that node, and prepares itself otherwise, so a failure is met and reported by
  // the node as ever.
  void PrepareNextAhead();
  void FinishPreparingAhead();
  void DiscardPreparedAhead();
  void EndRun(const std::string& reason);
  // Waits while the run is suspended; false once it is stopped.
  bool PassGate();
  bool Stopping();
  LRESULT SendToDialog(UINT msg, WPARAM wParam, LPARAM lParam);

  std::string m_runFolder;
  std::string m_failure;
  std::wstring m_request;
  CRunList m_list;
  HWND m_dialog = nullptr;
  std::thread m_thread;
  std::atomic<DWORD> m_threadId{0};
  std::atomic<bool> m_ended{false};
  std::function<void()> m_closeAllBrowsers;
  DWORD m_answerBoundMs = kDialogAnswerBoundMs;
  bool m_answerDue = false;    // a node's end was sent; its navigation message has not come
  DWORD m_answerDeadline = 0;  // tick count
  std::wstring m_answerNode;   // the node whose end was sent
  std::thread m_preparing;
  bool m_preparedOk = false;
  std::string m_failureKept;
  SPreparedNode m_prepared;
  std::mutex m_gateLock;
  std::condition_variable m_gateOpen;
  bool m_held = false;
  bool m_stopping = false;
};
