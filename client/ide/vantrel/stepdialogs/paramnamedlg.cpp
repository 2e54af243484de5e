#include "client/ide/vantrel/stepdialogs/paramnamedlg.h"

#include "platform/ui/module.h"

CParamNameDlg::CParamNameDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), kTemplateId, parent) {}

BOOL CParamNameDlg::OnInitDialog() {
  SetDlgItemText(kNameEdit, m_name);
  return TRUE;
}

void CParamNameDlg::OnOK() {
  const std::wstring text = GetDlgItemText(kNameEdit);  // as typed, not trimmed
  if (text != m_name) {
    if (m_owner && m_owner->HasColumnName(text)) {
      AfxMessageBox(AfxLoadString(kNameTakenText), MB_OK);
      return;
    }
    m_name = text;
  }
  CDialog::OnOK();
}
