#include "client/ide/vantrel/stepdialogs/randomdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <map>

#include "client/common/log/log.h"
#include "platform/ui/module.h"
#include "platform/user/winuser.h"

namespace {

const wchar_t kUppercase[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const wchar_t kLowercase[] = L"abcdefghijklmnopqrstuvwxyz";
const wchar_t kDigitSet[] = L"0123456789";
const wchar_t kDefaultSpecial[] = L"!@#$%^&*";
const int kMaxLength = 20;

void LogRandomFailure(const std::wstring& what, const SStepReply& reply) {
  CLog().Write(LOG_LEVEL_ERROR, what + L": " + reply.reason, "randomdlg.cpp", __LINE__);
}

}  // namespace

CRanDomDlg::CRanDomDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_RANDOM, parent) {}

bool CRanDomDlg::Checked(int id) const {
  auto* box = GetDlgItem<wxCheckBox>(id);
  return box && box->GetValue();
}

BOOL CRanDomDlg::OnInitDialog() {
  m_sample.SubclassWindow(GetDlgItem(kSample));
  m_sample.SetFontFace(L"黑体", 16);
  auto* length = GetDlgItem<wxComboBox>(kLength);
  for (int n = 1; n <= kMaxLength; ++n) length->Append(std::to_wstring(n));
  SRandomRule rule;
  bool known = true;
  if (m_ruleId.empty()) {
    rule.uppercase = kUppercase;
    rule.lowercase = kLowercase;
    rule.number = kDigitSet;
    rule.length = 8;
  } else {
    SStepReply reply = GetRandomRule(m_ruleId, &rule);
    if (!reply.Ok()) {
      LogRandomFailure(L"random rule " + m_ruleId + L" cannot be read", reply);
      known = false;
    }
  }
  ShowRule(rule, known);
  // Every change asks for a new sample, once the change has landed.
  for (int id : {kUpper, kLower, kDigits, kSpecialBox, kPrefixBox, kSuffixBox}) {
    OnCommand(id, [this, id] {
      const std::map<int, int> edits = {
          {kSpecialBox, kSpecialEdit}, {kPrefixBox, kPrefixEdit}, {kSuffixBox, kSuffixEdit}};
      auto edit = edits.find(id);
      if (edit != edits.end()) GetDlgItem(edit->second)->Enable(Checked(id));
      AskForSample();
    });
  }
  length->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { AskForSample(); });
  for (int id : {kSpecialEdit, kPrefixEdit, kSuffixEdit})
    GetDlgItem(id)->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { AskForSample(); });
  OnMessage(kNewSampleMessage, [this](WPARAM, LPARAM) -> LRESULT {
    NewSample();
    return 0;
  });
  return TRUE;
}

void CRanDomDlg::AskForSample() { PostMessage(GetSafeHwnd(), kNewSampleMessage, 0, 0); }

void CRanDomDlg::ShowRule(const SRandomRule& rule, bool known) {
  GetDlgItem<wxCheckBox>(kUpper)->SetValue(!rule.uppercase.empty());
  GetDlgItem<wxCheckBox>(kLower)->SetValue(!rule.lowercase.empty());
  GetDlgItem<wxCheckBox>(kDigits)->SetValue(!rule.number.empty());
  GetDlgItem<wxCheckBox>(kSpecialBox)->SetValue(!rule.specialchar.empty());
  GetDlgItem<wxTextCtrl>(kSpecialEdit)->ChangeValue(rule.specialchar.empty() ? kDefaultSpecial : rule.specialchar);
  GetDlgItem(kSpecialEdit)->Enable(!rule.specialchar.empty());
  GetDlgItem<wxCheckBox>(kPrefixBox)->SetValue(!rule.prefix.empty());
  GetDlgItem<wxTextCtrl>(kPrefixEdit)->ChangeValue(rule.prefix);
  GetDlgItem(kPrefixEdit)->Enable(!rule.prefix.empty());
  GetDlgItem<wxCheckBox>(kSuffixBox)->SetValue(!rule.suffix.empty());
  GetDlgItem<wxTextCtrl>(kSuffixEdit)->ChangeValue(rule.suffix);
  GetDlgItem(kSuffixEdit)->Enable(!rule.suffix.empty());
  auto* length = GetDlgItem<wxComboBox>(kLength);
  if (known && rule.length >= 1 && rule.length <= kMaxLength) length->SetSelection(rule.length - 1);
}

SRandomRule CRanDomDlg::RuleFromControls() const {
  SRandomRule rule;
  if (Checked(kUpper)) rule.uppercase = kUppercase;
  if (Checked(kLower)) rule.lowercase = kLowercase;
  if (Checked(kDigits)) rule.number = kDigitSet;
  if (Checked(kSpecialBox)) rule.specialchar = GetDlgItemText(kSpecialEdit);
  if (Checked(kPrefixBox)) rule.prefix = GetDlgItemText(kPrefixEdit);
  if (Checked(kSuffixBox)) rule.suffix = GetDlgItemText(kSuffixEdit);
  const int selected = GetDlgItem<wxComboBox>(kLength)->GetSelection();
  rule.length = selected == wxNOT_FOUND ? 0 : selected + 1;
  return rule;
}

bool CRanDomDlg::NewSample() {
  const SRandomRule rule = RuleFromControls();
  // Lengths count characters, as the service does.
  if (rule.prefix.size() + rule.suffix.size() >= static_cast<size_t>(rule.length)) {
    AfxMessageBox(L"前缀+后缀的长度必须小于随机值的长度！", MB_OK);
    return false;
  }
  std::wstring value;
  SStepReply reply = GetRandomValue(rule.uppercase + rule.lowercase + rule.number + rule.specialchar, rule.prefix,
                                    rule.suffix, rule.length, &value);
  if (!reply.Ok()) LogRandomFailure(L"no sample value", reply);
  m_sample.SetFontFace(L"Tahoma", 30);
  m_sample.SetWindowText(value);
  return reply.Ok() && !value.empty();
}

void CRanDomDlg::OnOK() {
  // A rule is saved with a sample that fits it.
  if (m_sample.GetWindowText().empty() && !NewSample()) return;
  const SRandomRule rule = RuleFromControls();
  SStepReply reply;
  if (m_ruleId.empty()) {
    std::wstring id;
    reply = AddRandomRule(rule, &id);
    if (reply.Ok()) {
      m_ruleId = id;
      VL_LOG_INFO(L"Add new Random Rule ID : " + id);
    }
  } else {
    reply = UpdateRandomRule(m_ruleId, rule);
  }
  if (!reply.Ok()) {
    LogRandomFailure(L"the random rule was not saved", reply);
    AfxMessageBox(reply.reason, MB_OK | MB_ICONWARNING);
    return;
  }
  m_value = m_sample.GetWindowText();
  EndDialog(IDOK);
}
