#pragma once
// CRunningDlg: the small top-most window shown while a run plays. It starts the run thread,
// shows the steps of the module that runs and each step's status, passes the thread's
// navigation messages back to it, and lets the user suspend, resume, stop the run and hide
// the step list. It ends after the run thread has ended; a run that ended early shows why.
#include <memory>
#include <string>
#include <vector>

#include "client/common/stepaction/stepdata.h"
#include "client/web/lumbrel/dialog/icontoolbar.h"
#include "client/web/lumbrel/dialog/windowdrag.h"
#include "client/web/lumbrel/listctrl/imagemanager.h"
#include "client/web/lumbrel/run/runthread.h"
#include "platform/ui/dialogwx.h"

class CListCtrlCl;

#define IDD_RUNNING_DLG 1018
#define IDC_STEP_LIST 1005
#define IDC_STATUS_TEXT 1231
#define ID_RUN_SUSPEND 32775
#define ID_RUN_STOP 32773
#define ID_RUN_MINI 32782
#define IDR_RUN_TOOLBAR 1002
#define IDB_RUN_ICONS 1020
#define IDS_APP_TITLE 323
#define IDS_STOP_QUESTION 324

class CRunningDlg : public CDialog {
 public:
  CRunningDlg();
  ~CRunningDlg() override;

  void SetRunJson(const std::wstring& request) { m_request = request; }
  // Why the run ended early; empty when it played to its end or was stopped by the user.
  const std::string& RunFailure() const { return m_failure; }

  BOOL OnInitDialog() override;
  // Escape and the close box: the stop question while the run plays.
  void OnCancel() override;
  void OnOK() override {}

 private:
  void OnEnvPrepareOK();
  void OnRunEnded();
  void OnModuleName(const wchar_t* name);
  void OnModuleSteps(const wchar_t* moduleId);
  void OnSetRunningStatus(WPARAM stepId, LPARAM status);
  void OnRunSuspend(bool fromHotKey);
  void OnRunStop();
  void OnRunMini(bool fromHotKey);
  // The bar on top, the status text under it, the list over the rest.
  void RecalcLayout();
  void PassOn(UINT message, WPARAM wParam);
  void OnDockDialog();
  // The run hook: the hook host relays the run's hot keys to the dialog, also while another
  // program has the keyboard. A hook the dialog started ends with it.
  void OnStartRunHook();
  void OnStopRunHook();
  void Clear();
  // The animation of a started step (EStepStatus::Started); the list draws passed and failed itself.
  void LoadRunningAnimation();
  // The row's thumbnail in the object column, when the step has a picture.
  void ShowThumbnail(int row, const StepData& step);
  void ShowRunningFrame(int frame);
  // The run thread is there and has not finished its run.
  bool ThreadRunning() const { return m_thread && !m_thread->HasEnded() && !m_closed; }

  std::wstring m_request;
  std::string m_failure;
  std::unique_ptr<CRunThread> m_thread;
  bool m_closed = false;  // the run is over and the dialog ends
  bool m_suspended = false;
  bool m_listHidden = false;
  bool m_runHook = false;         // this dialog started the run hook
  CIconToolBar m_bar;             // suspend, stop, hide
  CListCtrlCl* m_list = nullptr;  // the plug-in's plain list, on the template's list
  std::vector<StepData> m_steps;  // one per row
  ImageManager m_images;
  std::vector<wxBitmap> m_frames;  // the animation's frames as the list shows them
  CWindowDrag m_drag;              // the window moves with the pointer pressed on it
};
