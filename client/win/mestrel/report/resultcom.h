#pragma once
// CResultCom: the run context a script gives the package (the runner's callback window, the
// node, module and run type) and the step reports made with it. A step's status goes to the
// runner's window (WM_SET_RUNNING_STATUS: step id, status) and to the service
// (UPDATE_NODE_STEP_STATUS). ReportComError turns a failing code into what a script sees.
#include <string>

#include "client/common/stepaction/runningstatus.h"
#include "platform/base/hresult.h"
#include "platform/base/types.h"

class CResultCom {
 public:
  // The process's reporter, made on first use.
  static CResultCom* GetInstance();

  void SetCallBackWnd(HWND wnd) { m_callBackWnd = wnd; }
  HWND GetCallBackWnd() const { return m_callBackWnd; }
  void SetRunType(long runType) { m_runType = runType; }
  void SetModuleID(const std::wstring& moduleId) { m_moduleId = moduleId; }
  void SetNodeID(const std::wstring& nodeId);
  std::wstring GetNodeID() const { return m_nodeId; }

  // GET_MODULE_ID for a node: FALSE when the service refused or gave no readable reply.
  static BOOL GetModuleID(const std::wstring& nodeId, std::wstring* moduleId);
  // GET_STEP_ID for an object of a module: FALSE when the service refused or gave no
  // readable reply; *stepId is written only when the reply carries an id.
  static BOOL GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring* stepId);
  // Posts WM_SET_RUNNING_STATUS to the callback window (when there is one) and sends the status to the
  // service. A step without id is neither posted nor sent.
  void ReportStepStatus(const std::wstring& stepId, EStepStatus status);

 private:
  HWND m_callBackWnd = nullptr;
  long m_runType = 0;
  std::wstring m_moduleId;
  std::wstring m_nodeId;
};

// S_OK for 0; otherwise the code, with the error information every failing member of the
// package gives: source "Error", description "ObjectNotFound".
HRESULT ReportComError(HRESULT hr);

// Brings the top-level ancestor of `wnd` to the foreground and waits 500 ms: S_OK, or
// 0x800090E7 (no such window) or 0x800090DE (the system refused the foreground change).
HRESULT ActivateTopWindow(HWND wnd);
