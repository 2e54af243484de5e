#include "client/ide/vantrel/stepparams/closeparamsdlg.h"

#include "client/common/log/log.h"

CClsoeParamsDlg::CClsoeParamsDlg() : CParamPage(408, "closeparamsdlg.cpp") {}

BOOL CClsoeParamsDlg::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kConstantRadio, [this] { ChooseSource(true); });
  OnCommand(kColumnRadio, [this] { ChooseSource(false); });
  OnCommand(kSave, [this] { Save(); });
  ShowStartState();
  return TRUE;
}

void CClsoeParamsDlg::ShowStartState() {
  SetText(kConstantEdit, std::wstring());
  ChooseSource(true);
  SetChecked(kFullMatch, true);
  SetChecked(kPartialMatch, false);
}

BOOL CClsoeParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  m_closeProperty.clear();
  EnableSave(false);
  ClearLists();
  ShowStartState();
  if (!step) return FALSE;
  FillFlowList();
  SCloseConfig config;
  SStepReply reply = GetStepCloseConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the close settings of the step", reply);
    return FALSE;
  }
  m_closeProperty = config.property;
  if (config.type == kSourceConstant) {
    SetText(kConstantEdit, config.constant);
  } else if (config.type == kSourceDataTable) {
    ChooseSource(false);
    SetText(kConstantEdit, config.constant);
    ShowFlowAndColumn(config.flowId, config.closeFrom);
  } else {
    VL_LOG_WARN(L"the close settings name an unknown source " + std::to_wstring(config.type));
  }
  SetChecked(config.matching != 0 ? kPartialMatch : kFullMatch, true);
  SetChecked(config.matching != 0 ? kFullMatch : kPartialMatch, false);
  EnableSave(true);
  return TRUE;
}

void CClsoeParamsDlg::Save() {
  if (!m_step) return;
  SCloseConfig config;
  config.type = IsChecked(kConstantRadio) ? kSourceConstant : kSourceDataTable;
  config.matching = IsChecked(kFullMatch) ? 0 : 1;
  config.constant = TrimBlank(Text(kConstantEdit));
  config.closeFrom = SelectedId(kColumnList);
  config.property = m_closeProperty;
  ReportSave(UpdateStepCloseConfig(m_nodeId, m_step->stepId, config, SelectedId(kFlowList)));
}
