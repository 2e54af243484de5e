#include "client/ide/vantrel/stepparams/normalparamsdlg.h"

#include "client/ide/vantrel/stepdialogs/identconfigdlg.h"
#include "platform/ui/module.h"

BOOL CNormalParamsDlg::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kIdentSettings, [this] {
    CIdentConfigDlg dialog;
    if (m_step && dialog.SetStep(m_nodeId, m_step))
      dialog.DoModal();
    else
      AfxMessageBox(L"该操作无需进行对象识别设置。", MB_OK);
  });
  return TRUE;
}

BOOL CNormalParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  const bool script = step && step->methodName == L"Script";
  ShowControl(kIdentGroup, !script);
  ShowControl(kIdentSettings, !script);
  return TRUE;
}
