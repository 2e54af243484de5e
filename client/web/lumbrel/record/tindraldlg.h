#pragma once
// CTindralDlg: the small top-most window of a web recording. It hides the IDE, starts the
// web recorder, shows a mask with the recorder's status while the browser is prepared, lists
// each recorded step (operation, value, thumbnail) and lets the user delete one and stop.
// Stop shows the IDE, ends the recorder and then hands every step to the receiver window
// (1182 per row, then 1209) on this thread: the hand-over is posted behind the recorder's
// end, so the steps the recorder flushes when it ends are among them. A receiver that does
// not take a step leaves the rest in the window (a box says so) for another Stop.
#include <memory>
#include <string>
#include <vector>

#include "client/common/stepaction/stepdata.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/dialog/icontoolbar.h"
#include "client/web/lumbrel/record/maskwindow.h"
#include "platform/base/hresult.h"
#include "platform/ui/dialogwx.h"

class CListCtrlCl;

#define IDD_TINDRAL_DLG 1000
#define IDC_RECORD_STEP_LIST 1005
#define IDR_RECORD_TOOLBAR 1001
#define IDB_RECORD_ICONS 1021
#define ID_RECORD_STOP 32772
#define ID_RECORD_ADD_STEP 32783
#define ID_RECORD_ADD_CHECK 32778
#define ID_RECORD_DELETE 32780
#define ID_RECORD_SETTINGS 32776
#define IDS_NO_CHROME 321
#define IDS_CHROME_NOT_CONNECTED 322
#define IDS_PREPARING 344
#define IDS_CONNECTING_CHROME 345
#define IDS_CHROME_READY 346
#define IDS_IE_READY 347
#define IDS_NO_RECORDER 348
#define IDS_HAND_OVER_FAILED 350
#define IDS_HAND_OVER_GONE 351

// The messages to the receiver: one per row (wParam row, lParam StepData*), then the count.
#define WM_RECORD_HANDOVER_STEP 1182
#define WM_RECORD_HANDOVER_END 1209

class CTindralDlg : public CDialog {
 public:
  CTindralDlg();
  ~CTindralDlg() override;

  void SetReceiverWindow(HWND receiver) { m_receiver = receiver; }

  BOOL OnInitDialog() override;
  // The close box, Alt+F4 and WM_CLOSE stop the recording; Enter and Escape do nothing.
  void OnCancel() override { OnRecordStop(); }
  void OnOK() override {}

  // The rows' step records, in row order.
  const std::vector<std::unique_ptr<StepData>>& Steps() const { return m_steps; }
  const CMaskWindow& Mask() const { return m_mask; }

 private:
  void OnStartRecording();
  LRESULT OnRecordStatus(const wchar_t* status);
  LRESULT OnRecordReady();
  LRESULT OnChromeFailed();
  LRESULT OnRecordStep(const wchar_t* objectXml, const wchar_t* stepText);
  void AddStepFrom(AddStepDialog runDialog);
  void OnDeleteStep();
  void OnRecordStop();
  void HandOver();
  // The bar on top, the list over the rest of the client area.
  void RepositionControls();
  void ShowMaskText(UINT stringId);
  void Clear();

  enum class Stage { kPreparing, kRecording, kStopping, kHandingOver, kHandOverFailed };
  Stage m_stage = Stage::kPreparing;
  HWND m_receiver = nullptr;
  CIconToolBar m_bar;             // stop, add steps, add checkpoints, delete
  CListCtrlCl* m_list = nullptr;  // the plug-in's plain list, on the template's list
  std::vector<std::unique_ptr<StepData>> m_steps;
  CMaskWindow m_mask;
};
