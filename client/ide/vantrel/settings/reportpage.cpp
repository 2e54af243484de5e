#include "client/ide/vantrel/settings/reportpage.h"

#include <wx/checkbox.h>

BOOL CReportConfigPage::OnInitDialog() {
  m_closeOnError = GetDlgItem<wxCheckBox>(kCloseOnErrorBox);
  m_closeAfterRun = GetDlgItem<wxCheckBox>(kCloseAfterRunBox);
  return TRUE;
}
