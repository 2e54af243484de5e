#include "client/ide/vantrel/stepparams/checkparamsdlg.h"

#include "client/common/log/log.h"

CCheckParamsDlg::CCheckParamsDlg() : CParamPage(18105, "checkparamsdlg.cpp") {}

BOOL CCheckParamsDlg::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kConstantRadio, [this] { ChooseSource(true); });
  OnCommand(kColumnRadio, [this] { ChooseSource(false); });
  OnCommand(kSave, [this] { Save(); });
  OnCommand(kIdentSettings, [this] { OpenIdentSettings(); });
  OnCommand(kJumpSettings, [this] { OpenJumpSettings(); });
  ShowStartState();
  return TRUE;
}

void CCheckParamsDlg::ShowStartState() {
  SetText(kConstantEdit, std::wstring());
  ChooseSource(true);
  SetChecked(kFullMatch, true);
  SetChecked(kPartialMatch, false);
}

BOOL CCheckParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  EnableSave(false);
  ClearLists();
  ShowStartState();
  if (!step) return FALSE;
  FillFlowList();
  SCheckConfig config;
  SStepReply reply = GetStepCheckConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the check settings of the step", reply);
    return FALSE;
  }
  if (config.type == kSourceConstant) {
    SetText(kConstantEdit, config.constant);
  } else if (config.type == kSourceDataTable) {
    ChooseSource(false);
    SetText(kConstantEdit, config.constant);
    ShowFlowAndColumn(config.flowId, config.checkTo);
  } else {
    VL_LOG_WARN(L"the check settings name an unknown source " + std::to_wstring(config.type));
  }
  SetChecked(config.matching != 0 ? kPartialMatch : kFullMatch, true);
  SetChecked(config.matching != 0 ? kFullMatch : kPartialMatch, false);
  EnableSave(true);
  return TRUE;
}

void CCheckParamsDlg::Save() {
  if (!m_step) return;
  SCheckConfig config;
  config.type = IsChecked(kConstantRadio) ? kSourceConstant : kSourceDataTable;
  config.matching = IsChecked(kFullMatch) ? 0 : 1;
  config.constant = Text(kConstantEdit);  // as typed
  config.checkTo = SelectedId(kColumnList);
  ReportSave(UpdateStepCheckConfig(m_nodeId, m_step->stepId, config));
}
