#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/button.h>

#include "client/ide/vantrel/dialogs/namecheck.h"
#include "platform/ui/module.h"
#include "platform/ui/resourcewx.h"

namespace {

enum : int {
  kNameEdit = 33700,
  kNameLabel = 247,
  kCaseButton = 1002,
  kFlowButton = 1003,
  kChoiceImages = IDB_NEW_TEST_CHOICE
};
enum : UINT { kNameExists = 434, kTooLong = 59142, kInvalidName = 59143, kAppName = 119 };

void FocusName(CDialog* dialog) {
  if (wxWindow* edit = dialog->GetDlgItem(kNameEdit)) edit->SetFocus();
}

}  // namespace

bool CheckNewName(const std::wstring& name) {
  if (!IsValidName(name)) {
    AfxMessageBox(AfxLoadString(kInvalidName) + L"  " + name, MB_OK);
    return false;
  }
  if (name.size() > kMaxItemNameLength) {
    MessageBox(nullptr, AfxLoadString(kTooLong), AfxLoadString(kAppName), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

CNewActionDlg::CNewActionDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_NEW_ACTION, parent) {}
CNewActionDlg::CNewActionDlg(const std::wstring& title, wxWindow* parent)
    : CDialog(AfxGetResourceHandle(), IDD_NEW_ACTION, parent), m_title(title) {}

BOOL CNewActionDlg::OnInitDialog() {
  if (!m_title.empty()) wxDialog::SetTitle(m_title);
  SetDlgItemText(-1, L"名称：");
  return TRUE;
}

void CNewActionDlg::OnOK() {
  const std::wstring name = TrimName(GetDlgItemText(kNameEdit));
  if (!CheckNewName(name)) {
    FocusName(this);
    return;
  }
  m_name = name;
  CDialog::OnOK();
}

CNewTestDlg::CNewTestDlg(wxWindow* parent, const IFlowNameOwner* flows)
    : CDialog(AfxGetResourceHandle(), IDD_NEW_TEST, parent), m_flows(flows) {}

BOOL CNewTestDlg::OnInitDialog() {
  if (wxWindow* label = GetDlgItem(kNameLabel)) label->Hide();
  if (wxWindow* edit = GetDlgItem(kNameEdit)) edit->Hide();
  wxImage strip = LoadResourceImage(AfxGetResourceHandle(), kChoiceImages);
  m_images = std::make_unique<wxImageList>(16, 16, true, 4);
  if (strip.IsOk()) {
    if (!strip.HasAlpha()) strip.SetMaskColour(0, 0, 0);
    for (int x = 0; x + 16 <= strip.GetWidth(); x += 16)
      m_images->Add(wxBitmap(strip.GetSubImage(wxRect(x, 0, 16, 16))));
  }
  OnCommand(kCaseButton, [this] { Choose(kCase); });
  OnCommand(kFlowButton, [this] { Choose(kTestFlow); });
  wxWindow* caseButton = GetDlgItem(kCaseButton);
  wxWindow* flowButton = GetDlgItem(kFlowButton);
  if (caseButton) caseButton->Enable(m_caseEnabled || !m_flowEnabled);
  if (flowButton) flowButton->Enable(m_flowEnabled || !m_caseEnabled);
  if (m_caseEnabled)
    Choose(kCase);
  else if (m_flowEnabled)
    Choose(kTestFlow);
  wxDialog::SetTitle(m_title);
  return TRUE;
}

void CNewTestDlg::Choose(int choice) {
  m_choice = choice;
  const int buttons[2] = {kCaseButton, kFlowButton};
  for (int i = 0; i < 2; ++i) {
    auto* button = GetDlgItem<wxButton>(buttons[i]);
    if (button && m_images && m_images->GetImageCount() >= 2)
      button->SetBitmap(m_images->GetBitmap(i == choice ? 0 : 1));
  }
  SetDlgItemText(kNameLabel, choice == kCase ? L"用例名称：" : L"测试流名称：");
  if (wxWindow* label = GetDlgItem(kNameLabel)) label->Show();
  if (wxWindow* edit = GetDlgItem(kNameEdit)) {
    edit->Show();
    edit->SetFocus();
  }
  Layout();
}

void CNewTestDlg::OnOK() {
  const std::wstring name = TrimName(GetDlgItemText(kNameEdit));
  if (m_choice == kTestFlow && m_flows && m_flows->FlowNameExists(name)) {
    MessageBox(nullptr, AfxLoadString(kNameExists), AfxLoadString(kAppName), MB_OK | MB_ICONWARNING);
    FocusName(this);
    return;
  }
  if (!CheckNewName(name)) {
    FocusName(this);
    return;
  }
  m_name = name;
  CDialog::OnOK();
}
