#include "client/ide/vantrel/stepparams/checkparamsdlg.h"

CCheckParamsDlg::CCheckParamsDlg() : CParamPage(18105, "checkparamsdlg.cpp") {}

BOOL CCheckParamsDlg::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kSave, [this] { Save(); });
  OnCommand(kIdentSettings, [this] { OpenIdentSettings(); });
  OnCommand(kJumpSettings, [this] { OpenJumpSettings(); });
  return TRUE;
}

void CCheckParamsDlg::ShowStartState() {
  SetText(kConstantEdit, std::wstring());
  ChooseSource(true);
  ShowMatching(0);
}

BOOL CCheckParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  if (!BeginLoad(nodeId, step)) return FALSE;
  SCheckConfig config;
  SStepReply reply = GetStepCheckConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the check settings of the step", reply);
    return FALSE;
  }
  if (!ShowSource(config.type, config.constant, config.flowId, config.checkTo))
    WarnUnknown(L"the check source", config.type);
  ShowMatching(config.matching);
  EnableSave(true);
  return TRUE;
}

void CCheckParamsDlg::Save() {
  if (!m_step) return;
  SCheckConfig config;
  config.type = IsChecked(kConstantRadio) ? kSourceConstant : kSourceDataTable;
  config.matching = ChosenMatching();
  config.constant = Text(kConstantEdit);  // as typed
  config.checkTo = SelectedId(kColumnList);
  ReportSave(UpdateStepCheckConfig(m_nodeId, m_step->stepId, config));
}
