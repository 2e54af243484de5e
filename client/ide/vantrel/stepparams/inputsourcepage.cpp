#include "client/ide/vantrel/stepparams/inputsourcepage.h"

#include "client/common/controls/vlcombobox.h"
#include "platform/ui/module.h"

BOOL CInputSourcePage::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kSave, [this] { Save(); });
  return TRUE;
}

void CInputSourcePage::ShowStartState() {
  SetText(kConstantEdit, std::wstring());
  ChooseSource(true);
}

BOOL CInputSourcePage::LoadStep(const std::wstring& nodeId, StepData* step) {
  if (!BeginLoad(nodeId, step)) return FALSE;
  SInputConfig config;
  SStepReply reply = GetStepInputConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the input settings of the step", reply);
    return FALSE;
  }
  if (!ShowConfig(config)) WarnUnknown(L"the input source", config.type);
  EnableSave(true);
  return TRUE;
}

bool CInputSourcePage::ShowConfig(const SInputConfig& config) {
  long long item = -1;
  ParseIdText(config.itemId, &item);
  return ShowSource(config.type, config.constant, config.flowId, item);
}

bool CInputSourcePage::SaveSource(int type) {
  const long long column = SelectedId(kColumnList);
  if (type == kSourceDataTable && column < 0) {
    AfxMessageBox(L"未选择数据表字段", MB_OK);
    if (wxWindow* list = GetDlgItem(kColumnList)) list->SetFocus();
    return false;
  }
  ReportSave(UpdateStepInputConfig(m_nodeId, m_step->stepId, type, TrimBlank(Text(kConstantEdit)), column));
  return true;
}

void CInputSourcePage::Save() {
  if (!m_step) return;
  SaveSource(IsChecked(kConstantRadio) ? kSourceConstant : kSourceDataTable);
}
