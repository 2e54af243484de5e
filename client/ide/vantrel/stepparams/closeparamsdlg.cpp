#include "client/ide/vantrel/stepparams/closeparamsdlg.h"

CClsoeParamsDlg::CClsoeParamsDlg() : CParamPage(408, "closeparamsdlg.cpp") {}

BOOL CClsoeParamsDlg::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kSave, [this] { Save(); });
  return TRUE;
}

void CClsoeParamsDlg::ShowStartState() {
  SetText(kConstantEdit, std::wstring());
  ChooseSource(true);
  ShowMatching(0);
}

BOOL CClsoeParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_closeProperty.clear();
  if (!BeginLoad(nodeId, step)) return FALSE;
  SCloseConfig config;
  SStepReply reply = GetStepCloseConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the close settings of the step", reply);
    return FALSE;
  }
  m_closeProperty = config.property;
  if (!ShowSource(config.type, config.constant, config.flowId, config.closeFrom))
    WarnUnknown(L"the close source", config.type);
  ShowMatching(config.matching);
  EnableSave(true);
  return TRUE;
}

void CClsoeParamsDlg::Save() {
  if (!m_step) return;
  SCloseConfig config;
  config.type = IsChecked(kConstantRadio) ? kSourceConstant : kSourceDataTable;
  config.matching = ChosenMatching();
  config.constant = TrimBlank(Text(kConstantEdit));
  config.closeFrom = SelectedId(kColumnList);
  config.property = m_closeProperty;
  ReportSave(UpdateStepCloseConfig(m_nodeId, m_step->stepId, config, SelectedId(kFlowList)));
}
