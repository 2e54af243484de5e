#include "client/ide/vantrel/stepparams/inputsourcepage.h"

#include "client/common/controls/vlcombobox.h"
#include "client/common/log/log.h"
#include "platform/ui/module.h"

BOOL CInputSourcePage::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kConstantRadio, [this] { ChooseSource(true); });
  OnCommand(kColumnRadio, [this] { ChooseSource(false); });
  OnCommand(kSave, [this] { Save(); });
  ShowStartState();
  return TRUE;
}

void CInputSourcePage::ShowStartState() {
  SetText(kConstantEdit, std::wstring());
  ChooseSource(true);
}

BOOL CInputSourcePage::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  EnableSave(false);
  ClearLists();
  ShowStartState();
  if (!step) return FALSE;
  FillFlowList();
  SInputConfig config;
  SStepReply reply = GetStepInputConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the input settings of the step", reply);
    return FALSE;
  }
  if (!ShowConfig(config)) {
    CLog().Write(LOG_LEVEL_WARN, L"the input settings name an unknown source " + std::to_wstring(config.type),
                 m_sourceName, __LINE__);
  }
  EnableSave(true);
  return TRUE;
}

bool CInputSourcePage::ShowConfig(const SInputConfig& config) {
  if (config.type == kSourceConstant) {
    SetText(kConstantEdit, config.constant);
    return true;
  }
  if (config.type != kSourceDataTable) return false;
  ChooseSource(false);
  SetText(kConstantEdit, config.constant);
  long long item = -1;
  ParseIdText(config.itemId, &item);
  ShowFlowAndColumn(config.flowId, item);
  return true;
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
