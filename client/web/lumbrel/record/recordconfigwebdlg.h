#pragma once
// CRecordConfigWebDlg: asks before a web recording where to record (the page already open,
// or a start address opened first) and keeps the answer and the address history in
// Record.xml through CRecordRunOptions.
#include "client/common/controls/buttonst.h"
#include "client/common/controls/colorstatic.h"
#include "platform/ui/dialogwx.h"

#define IDD_RECORD_CONFIG_WEB 220
#define IDC_RECORD_URL 387
#define IDC_RECORD_URL_LABEL 257
#define IDC_RECORD_OPEN_URL 1132
#define IDC_RECORD_ON_OPEN_PAGE 1131
#define IDC_RECORD_BROWSER_NOTE 247
#define IDC_RECORD_OK 1007
#define IDC_RECORD_CANCEL 1008
#define IDS_BROWSER_NOTE_CHROME 340
#define IDS_BROWSER_NOTE_IE 341
#define IDS_RECORD_SAVE_FAILED 349

class CRecordConfigWebDlg : public CDialog {
 public:
  CRecordConfigWebDlg();

  BOOL OnInitDialog() override;
  // Stores the trimmed address and the choice; a file that cannot be written keeps the
  // dialog open with the reason.
  void OnOK() override;

 private:
  void OnRecordOnOpenPage();
  void OnOpenUrlFirst();

  CColorStatic m_browserNote;
  CButtonST m_ok, m_cancel;
};
