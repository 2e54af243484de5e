#pragma once
// CRanDomDlg: a rule for random input values (template 417): the characters a value may hold,
// an optional prefix and suffix, and its length. The service makes the values, the sample
// included. OK saves the rule (a new one is added) and ends the dialog with IDOK.
#include <string>

#include "client/common/controls/colorstatic.h"
#include "client/ide/vantrel/stepparams/steprequests.h"
#include "platform/ui/dialogwx.h"

class CRanDomDlg : public CDialog {
 public:
  static constexpr int kUpper = 1265, kLower = 1266, kDigits = 1267, kSpecialBox = 1268, kSpecialEdit = 1269,
                       kPrefixBox = 1071, kPrefixEdit = 1270, kSuffixBox = 1072, kSuffixEdit = 1271, kLength = 360,
                       kSample = 1272;
  static constexpr UINT kNewSampleMessage = 1210;  // WM_USER + 186

  explicit CRanDomDlg(wxWindow* parent = nullptr);
  // The rule to edit; empty for a new rule.
  void SetRuleId(const std::wstring& ruleId) { m_ruleId = ruleId; }
  const std::wstring& GetRuleId() const { return m_ruleId; }
  // After OK: the sample the dialog showed.
  const std::wstring& GetValue() const { return m_value; }
  const std::wstring& GetSampleValue() const { return m_value; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Asks the service for a sample of the rule on screen; false when the prefix and suffix
  // leave no room (the user is told) or the service gave none.
  bool NewSample();
  // The rule as the controls show it.
  SRandomRule RuleFromControls() const;

 private:
  void ShowRule(const SRandomRule& rule, bool known);
  bool Checked(int id) const;
  void AskForSample();

  std::wstring m_ruleId;
  std::wstring m_value;
  CColorStatic m_sample;
};
