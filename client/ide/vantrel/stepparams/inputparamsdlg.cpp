#include "client/ide/vantrel/stepparams/inputparamsdlg.h"

#include "client/common/log/log.h"
#include "client/ide/vantrel/stepdialogs/randomdlg.h"
#include "platform/ui/module.h"

CInputParamsDlg::CInputParamsDlg() : CInputSourcePage(381, "inputparamsdlg.cpp") {}

BOOL CInputParamsDlg::OnInitDialog() {
  CInputSourcePage::OnInitDialog();
  OnCommand(kConstantRadio, [this] {
    ChooseSource(true);
    EnableControl(kRules, false);
  });
  OnCommand(kColumnRadio, [this] {
    ChooseColumnSource();
    EnableControl(kRules, false);
  });
  OnCommand(kRandomRadio, [this] {
    ChooseRandom();
    if (Text(kSample).empty()) EditRule();
  });
  OnCommand(kRules, [this] { EditRule(); });
  OnCommand(kIdentSettings, [this] { OpenIdentSettings(); });
  return TRUE;
}

void CInputParamsDlg::ShowStartState() {
  CInputSourcePage::ShowStartState();
  SetChecked(kRandomRadio, false);
  EnableControl(kRules, false);
  SetText(kSample, std::wstring());
}

void CInputParamsDlg::ChooseRandom() {
  SetChecked(kRandomRadio, true);
  SetChecked(kConstantRadio, false);
  SetChecked(kColumnRadio, false);
  EnableControl(kConstantEdit, false);
  EnableControl(kFlowList, false);
  EnableControl(kColumnList, false);
  EnableControl(kRules, true);
}

BOOL CInputParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_ruleId.clear();
  if (step) {
    // Identification settings are offered for links only; no random value for an address
    // or a desktop edit. Every step sets both anew.
    const bool link = step->className == L"Link";
    ShowControl(kIdentGroup, link);
    ShowControl(kIdentSettings, link);
    EnableControl(kRandomRadio, step->methodName != L"Open" && step->className != L"WinEdit");
  }
  return CInputSourcePage::LoadStep(nodeId, step);
}

bool CInputParamsDlg::ShowConfig(const SInputConfig& config) {
  if (config.type != kSourceRandom) return CInputSourcePage::ShowConfig(config);
  ChooseRandom();
  m_ruleId = config.ruleId;
  long long rule = -1;
  if (!ParseIdText(m_ruleId, &rule)) return true;
  std::wstring sample;
  SStepReply reply = GetInputValue(kSourceRandom, rule, &sample);
  if (reply.Ok())
    SetText(kSample, sample);
  else
    AfxMessageBox(reply.reason, MB_OK);
  return true;
}

void CInputParamsDlg::EditRule() {
  if (!m_step) return;
  CRanDomDlg dialog;
  dialog.SetRuleId(m_ruleId);
  if (dialog.DoModal() != IDOK) return;
  m_ruleId = dialog.GetRuleId();
  long long rule = -1;
  ParseIdText(m_ruleId, &rule);
  SStepReply reply =
      UpdateStepInputConfig(m_nodeId, m_step->stepId, kSourceRandom, TrimBlank(Text(kConstantEdit)), rule);
  if (!reply.Ok()) LogFailure(L"the step's random rule was not saved;", reply);
  SetText(kSample, dialog.GetSampleValue());
}

void CInputParamsDlg::Save() {
  if (!m_step) return;
  if (!IsChecked(kRandomRadio)) {
    CInputSourcePage::Save();
    return;
  }
  long long rule = -1;
  if (!ParseIdText(m_ruleId, &rule)) {
    AfxMessageBox(L"未设置随机规则", MB_OK);
    return;
  }
  ReportSave(UpdateStepInputConfig(m_nodeId, m_step->stepId, kSourceRandom, TrimBlank(Text(kConstantEdit)), rule));
}
