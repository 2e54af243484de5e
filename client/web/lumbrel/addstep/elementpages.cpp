#include "client/web/lumbrel/addstep/elementpages.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "client/web/lumbrel/addstep/stepframe.h"
#include "platform/ui/module.h"

namespace {

enum {
  IDC_CLICK_KINDS = 1012,
  IDC_ATTRIBUTES = 1028,
  IDC_TEXT = 1128,
  IDC_SECONDS = 1026,
  IDC_PARTIAL = 1027,
  IDD_CLICK = 1009,
  IDD_MOVE_MOUSE = 1028,
  IDD_SET = 1010,
  IDD_OUTPUT = 1011,
  IDD_CHECK_EXIST = 1016,
  IDD_CHECK_VALUE = 1017,
};

enum {
  IDS_CANNOT_OUTPUT_CHECK = 327,
  IDS_CANNOT_CLICK = 328,
  IDS_SELECT_CLICK_TYPE = 329,
  IDS_CANNOT_MOVE_MOUSE = 334,
  IDS_CANNOT_OUTPUT = 335,
  IDS_SELECT_ATTRIBUTE = 336,
  IDS_CANNOT_INPUT = 337,
  IDS_INPUT_TEXT = 338,
};

CStepFrame* FrameOf(wxWindow* page) { return dynamic_cast<CStepFrame*>(page->GetParent()); }

// The page's capture, or message 326 and false.
bool CaptureTaken(const CSpyPage& page) {
  if (!page.GetObjectXml().empty()) return true;
  AfxMessageBox(IDS_NO_OBJECT_CAPTURED);
  return false;
}

void Finish(CSpyPage* page, const std::wstring& stepText) {
  if (CStepFrame* frame = FrameOf(page)) frame->Finish(page->GetObjectXml(), stepText);
}

std::wstring Text(wxWindow* control) { return GetControlText(control); }

}  // namespace

COperationClickPage::COperationClickPage(StepPageKind kind)
    : CSpyPage(kind == StepPageKind::kMoveMouse ? IDD_MOVE_MOUSE : IDD_CLICK), m_kind(kind) {}

BOOL COperationClickPage::OnInitDialog() {
  CSpyPage::OnInitDialog();
  m_kinds = dynamic_cast<wxComboBox*>(GetDlgItem(IDC_CLICK_KINDS));
  if (m_kinds) m_kinds->Disable();
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void COperationClickPage::OnObjectCaptured() {
  if (!m_kinds) return;
  if (!PageAcceptsClass(m_kind, GetObjectClass())) {
    AfxMessageBox(m_kind == StepPageKind::kMoveMouse ? IDS_CANNOT_MOVE_MOUSE : IDS_CANNOT_CLICK);
    m_kinds->Disable();
    return;
  }
  m_kinds->Clear();
  if (m_kind == StepPageKind::kMoveMouse)
    m_kinds->Append(MoveMouseKind().entry);
  else
    for (const ClickKind& kind : ClickKinds()) m_kinds->Append(kind.entry);
  m_kinds->SetSelection(0);
  m_kinds->Enable();
  m_kinds->SetFocus();
}

void COperationClickPage::OnOk() {
  if (!CaptureTaken(*this)) return;
  const std::wstring step = m_kinds && m_kinds->IsEnabled() ? ClickStepText(Text(m_kinds)) : std::wstring();
  if (step.empty()) {
    AfxMessageBox(IDS_SELECT_CLICK_TYPE);
    if (m_kinds) m_kinds->SetFocus();
    return;
  }
  m_stepText = step;
  Finish(this, m_stepText);
}

COperationSetPage::COperationSetPage() : CSpyPage(IDD_SET) {}

BOOL COperationSetPage::OnInitDialog() {
  CSpyPage::OnInitDialog();
  m_text = dynamic_cast<wxTextCtrl*>(GetDlgItem(IDC_TEXT));
  if (m_text) m_text->Disable();
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void COperationSetPage::OnObjectCaptured() {
  if (!m_text) return;
  if (PageAcceptsClass(StepPageKind::kInput, GetObjectClass())) {
    m_text->Enable();
    m_text->SetFocus();
    return;
  }
  AfxMessageBox(IDS_CANNOT_INPUT);
  m_text->ChangeValue(wxEmptyString);
  m_text->Disable();
}

void COperationSetPage::OnOk() {
  if (!CaptureTaken(*this)) return;
  const std::wstring text = m_text && m_text->IsEnabled() ? Text(m_text) : std::wstring();
  if (text.empty()) {
    AfxMessageBox(IDS_INPUT_TEXT);
    if (m_text) m_text->SetFocus();
    return;
  }
  m_stepText = L"Set(" + text + L")";
  Finish(this, m_stepText);
}

void CAttributeChoice::Attach(wxComboBox* list, wxTextCtrl* value) {
  m_list = list;
  m_value = value;
  if (m_list) m_list->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ShowSelected(); });
  Clear();
}

void CAttributeChoice::Clear() {
  m_values.clear();
  if (m_list) {
    m_list->Clear();
    m_list->Disable();
  }
  if (m_value) {
    m_value->ChangeValue(wxEmptyString);
    m_value->Disable();
  }
}

bool CAttributeChoice::Fill(CSpyPage* page) {
  Clear();
  for (const wchar_t* name : {L"outertext", L"value"}) {
    std::wstring value;
    page->GetCapturedAttr(name, &value);
    if (!value.empty()) m_values[name] = value;
  }
  if (m_values.empty() || !m_list || !m_value) return !m_values.empty();
  for (const auto& entry : m_values) m_list->Append(entry.first);
  m_list->SetSelection(0);
  ShowSelected();
  m_list->Enable();
  m_value->Enable();
  return true;
}

void CAttributeChoice::ShowSelected() {
  auto found = m_values.find(Selected());
  if (found != m_values.end() && m_value) m_value->ChangeValue(found->second);
}

std::wstring CAttributeChoice::Selected() const {
  return m_list && m_list->GetSelection() != wxNOT_FOUND ? m_list->GetStringSelection().ToStdWstring() : std::wstring();
}

COperationOutputPage::COperationOutputPage() : CSpyPage(IDD_OUTPUT) {}

BOOL COperationOutputPage::OnInitDialog() {
  CSpyPage::OnInitDialog();
  m_attributes.Attach(dynamic_cast<wxComboBox*>(GetDlgItem(IDC_ATTRIBUTES)),
                      dynamic_cast<wxTextCtrl*>(GetDlgItem(IDC_TEXT)));
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void COperationOutputPage::OnObjectCaptured() {
  if (!PageAcceptsClass(StepPageKind::kOutput, GetObjectClass())) {
    AfxMessageBox(IDS_CANNOT_OUTPUT);
    m_attributes.Clear();
    return;
  }
  if (!m_attributes.Fill(this)) AfxMessageBox(IDS_CANNOT_OUTPUT);
}

void COperationOutputPage::OnOk() {
  if (!CaptureTaken(*this)) return;
  const std::wstring name = m_attributes.Selected();
  if (name.empty()) {
    AfxMessageBox(IDS_SELECT_ATTRIBUTE);
    return;
  }
  m_stepText = L"Output(" + name + L")";
  Finish(this, m_stepText);
}

CAddCheckExistDlg::CAddCheckExistDlg() : CSpyPage(IDD_CHECK_EXIST) {}

BOOL CAddCheckExistDlg::OnInitDialog() {
  CSpyPage::OnInitDialog();
  if (wxWindow* seconds = GetDlgItem(IDC_SECONDS)) seconds->Disable();
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void CAddCheckExistDlg::OnObjectCaptured() {
  wxWindow* seconds = GetDlgItem(IDC_SECONDS);
  if (!seconds) return;
  SetControlText(seconds, L"5");
  seconds->Enable();
}

void CAddCheckExistDlg::OnOk() {
  if (!CaptureTaken(*this)) return;
  wxWindow* box = GetDlgItem(IDC_SECONDS);
  int seconds = 0;
  if (!ParseStepSeconds(Text(box), &seconds)) {
    SetControlText(box, L"");
    return;
  }
  m_stepText = CheckExistStepText(seconds);
  Finish(this, m_stepText);
}

CAddCheckValueDlg::CAddCheckValueDlg() : CSpyPage(IDD_CHECK_VALUE) {}

BOOL CAddCheckValueDlg::OnInitDialog() {
  CSpyPage::OnInitDialog();
  m_attributes.Attach(dynamic_cast<wxComboBox*>(GetDlgItem(IDC_ATTRIBUTES)),
                      dynamic_cast<wxTextCtrl*>(GetDlgItem(IDC_TEXT)));
  OnCommand(IDC_PAGE_OK, [this] { OnOk(); });
  return TRUE;
}

void CAddCheckValueDlg::OnObjectCaptured() {
  if (!PageAcceptsClass(StepPageKind::kCheckProperty, GetObjectClass())) {
    AfxMessageBox(IDS_CANNOT_OUTPUT_CHECK);
    m_attributes.Clear();
    return;
  }
  if (!m_attributes.Fill(this)) AfxMessageBox(IDS_CANNOT_OUTPUT_CHECK);
}

void CAddCheckValueDlg::OnOk() {
  if (!CaptureTaken(*this)) return;
  const std::wstring value = ExpectedValueText(Text(GetDlgItem(IDC_TEXT)));
  if (value.size() > kMaxExpectedValue) {
    MessageBox(nullptr, L"期望值的长度不能超过255，请重新设置检查点", L"Pellimar", MB_OK);
    return;
  }
  auto* partial = dynamic_cast<wxCheckBox*>(GetDlgItem(IDC_PARTIAL));
  m_stepText = CheckPropertyStepText(m_attributes.Selected(), value, partial && partial->IsChecked());
  Finish(this, m_stepText);
}
