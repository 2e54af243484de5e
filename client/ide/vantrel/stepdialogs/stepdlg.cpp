#include "client/ide/vantrel/stepdialogs/stepdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/combobox.h>

#include "client/common/log/log.h"
#include "client/common/stepaction/stepactiontable.h"
#include "client/ide/vantrel/stepdialogs/steppicture.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

CStepDlg::CStepDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_STEP, parent) {}

BOOL CStepDlg::OnInitDialog() {
  if (!m_step) return TRUE;
  m_picture.SetShowMode(1);
  m_picture.SubclassWindow(GetDlgItem(kPicture));
  // A picture that can be had neither from the cache nor the service leaves only the picture empty.
  if (!ShowStepPicture(&m_picture, *m_step)) VL_LOG_ERROR(L"action step image file not exits.");
  std::vector<std::wstring> choices;
  FillMethodChoices(m_step->className, m_step->displayName, choices);
  auto* methods = GetDlgItem<wxComboBox>(kMethods);
  methods->Clear();
  for (const std::wstring& choice : choices) methods->Append(choice);
  methods->SetStringSelection(m_step->displayName);
  methods->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowDescription(); });
  ShowDescription();
  CentreOnParent();
  return TRUE;
}

void CStepDlg::ShowDescription() {
  auto* methods = GetDlgItem<wxComboBox>(kMethods);
  std::wstring description;
  if (methods->GetSelection() != wxNOT_FOUND)
    GetMethodDescription(methods->GetStringSelection().ToStdWstring(), description);
  SetDlgItemText(kDescription, description);
}

void CStepDlg::OnOK() {
  auto* methods = GetDlgItem<wxComboBox>(kMethods);
  if (m_step && methods && methods->GetSelection() != wxNOT_FOUND) {
    m_step->displayName = methods->GetStringSelection().ToStdWstring();
    std::wstring methodName;
    if (GetMethodName(m_step->displayName, methodName)) m_step->methodName = methodName;
  }
  CDialog::OnOK();
}
