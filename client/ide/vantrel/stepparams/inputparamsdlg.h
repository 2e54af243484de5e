#pragma once
// CInputParamsDlg: where an input step (Set, KeyInput, Select, Open) takes its value at a
// flow node: a constant, a data-table column or a random value made by a rule (template 381).
// A rule confirmed in the rule dialog is saved with the step at once.
#include "client/ide/vantrel/stepparams/inputsourcepage.h"

class CInputParamsDlg : public CInputSourcePage {
 public:
  CInputParamsDlg();
  BOOL OnInitDialog() override;
  BOOL LoadStep(const std::wstring& nodeId, StepData* step) override;
  void Save() override;
  const std::wstring& GetRuleId() const { return m_ruleId; }

  static constexpr int kRandomRadio = 1061;
  static constexpr int kSample = 1264;
  static constexpr int kRules = 1068;
  static constexpr int kIdentGroup = 1273;

 private:
  void ShowStartState() override;
  bool ShowConfig(const SInputConfig& config) override;
  void ChooseRandom();
  // Opens the rule dialog on the page's rule (a new rule without one) and saves the step
  // with the rule it confirms.
  void EditRule();

  std::wstring m_ruleId;
};
