#include "client/ide/vantrel/stepparams/parampage.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "client/common/controls/vlcombobox.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/stepdialogs/checkjumpdlg.h"
#include "client/ide/vantrel/stepdialogs/identconfigdlg.h"
#include "client/ide/vantrel/stepparams/idlist.h"
#include "platform/ui/module.h"

namespace {
const wchar_t kSaved[] = L"配置保存成功！";
}

std::wstring TrimBlank(const std::wstring& text) {
  const wchar_t* blank = L" \t\r\n";
  const size_t first = text.find_first_not_of(blank);
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

CParamPage::CParamPage(UINT templateId, const char* sourceName)
    : CChildDialog(AfxGetResourceHandle(), templateId), m_sourceName(sourceName) {}

BOOL CParamPage::OnInitDialog() {
  // Escape and Enter stop here: they neither close the step list nor press Save.
  Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key != WXK_ESCAPE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER) event.Skip();
  });
  for (int id : {kFlowList, kColumnList}) CVLComboBox::ReplaceDlgItem(GetDlgItem(id));
  if (CVLComboBox* flows = Combo(kFlowList))
    flows->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnSelchangeFlow(); });
  OnCommand(kConstantRadio, [this] { ChooseSource(true); });
  OnCommand(kColumnRadio, [this] { ChooseColumnSource(); });
  EnableSave(false);
  ShowStartState();
  return TRUE;
}

CVLComboBox* CParamPage::Combo(int id) const { return dynamic_cast<CVLComboBox*>(GetDlgItem(id)); }

bool CParamPage::IsChecked(int id) const {
  wxWindow* control = GetDlgItem(id);
  if (auto* radio = dynamic_cast<wxRadioButton*>(control)) return radio->GetValue();
  if (auto* box = dynamic_cast<wxCheckBox*>(control)) return box->GetValue();
  return false;
}

void CParamPage::SetChecked(int id, bool checked) {
  wxWindow* control = GetDlgItem(id);
  if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
    // Radios of one group are turned off by turning another on; alone a radio can be cleared.
    radio->SetValue(checked);
  } else if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
    box->SetValue(checked);
  }
}

void CParamPage::EnableControl(int id, bool enabled) {
  if (wxWindow* control = GetDlgItem(id)) control->Enable(enabled);
}

void CParamPage::ShowControl(int id, bool shown) {
  if (wxWindow* control = GetDlgItem(id)) control->Show(shown);
}

std::wstring CParamPage::Text(int id) const { return GetControlText(GetDlgItem(id)); }

void CParamPage::SetText(int id, const std::wstring& text) {
  wxWindow* control = GetDlgItem(id);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
    edit->ChangeValue(text);
  else
    SetControlText(control, text);
}

void CParamPage::ClearLists() {
  for (int id : {kFlowList, kColumnList})
    if (CVLComboBox* list = Combo(id)) list->Clear();
}

void CParamPage::FillFlowList() {
  std::vector<SIdName> flows;
  SStepReply reply = GetCaseFlows(m_nodeId, &flows);
  if (!reply.Ok()) LogFailure(L"the flows of the node's case", reply);
  FillIdList(Combo(kFlowList), flows);
}

bool CParamPage::FillColumnList(const std::wstring& flowId, long long select, bool selectFirst) {
  CVLComboBox* columns = Combo(kColumnList);
  if (!columns) return false;
  columns->Clear();
  std::vector<SIdName> entries;
  SStepReply reply = GetFlowData(flowId, &entries);
  if (!reply.Ok()) {
    LogFailure(L"the columns of the flow's data table", reply);
    return false;
  }
  FillIdList(columns, entries);
  if (selectFirst && !entries.empty()) columns->SetSelection(0);
  if (!selectFirst) SelectEntryId(columns, select);
  return true;
}

void CParamPage::OnSelchangeFlow() {
  const CVLComboBox* flows = Combo(kFlowList);
  if (!flows || flows->GetSelection() == wxNOT_FOUND) return;
  FillColumnList(std::to_wstring(SelectedEntryId(flows)), -1, true);
}

bool CParamPage::ShowFlowAndColumn(const std::wstring& flowId, long long column) {
  CVLComboBox* flows = Combo(kFlowList);
  if (!flows) return false;
  for (unsigned i = 0; i < flows->GetCount(); ++i) {
    if (std::to_wstring(EntryId(flows, i)) != flowId) continue;
    flows->SetSelection(i);
    FillColumnList(flowId, column, false);
    return true;
  }
  return false;
}

long long CParamPage::SelectedId(int listId) const { return SelectedEntryId(Combo(listId)); }

void CParamPage::ChooseSource(bool constant) {
  SetChecked(constant ? kConstantRadio : kColumnRadio, true);
  SetChecked(constant ? kColumnRadio : kConstantRadio, false);
  EnableControl(kConstantEdit, constant);
  EnableControl(kFlowList, !constant);
  EnableControl(kColumnList, !constant);
}

void CParamPage::ChooseColumnSource() {
  ChooseSource(false);
  CVLComboBox* flows = Combo(kFlowList);
  CVLComboBox* columns = Combo(kColumnList);
  if (!flows || !columns || columns->GetCount() > 0 || flows->GetCount() == 0) return;
  if (flows->GetSelection() == wxNOT_FOUND) flows->SetSelection(0);
  FillColumnList(std::to_wstring(SelectedEntryId(flows)), -1, true);
}

bool CParamPage::BeginLoad(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  EnableSave(false);
  ClearLists();
  ShowStartState();
  if (!step) return false;
  FillFlowList();
  return true;
}

bool CParamPage::ShowSource(int type, const std::wstring& constant, const std::wstring& flowId, long long column) {
  if (type == kSourceConstant) {
    SetText(kConstantEdit, constant);
    return true;
  }
  if (type != kSourceDataTable) return false;
  ChooseSource(false);
  SetText(kConstantEdit, constant);
  ShowFlowAndColumn(flowId, column);
  return true;
}

void CParamPage::ShowMatching(int matching) {
  SetChecked(matching != 0 ? kPartialMatch : kFullMatch, true);
  SetChecked(matching != 0 ? kFullMatch : kPartialMatch, false);
}

void CParamPage::WarnUnknown(const wchar_t* what, int value) const {
  CLog().Write(LOG_LEVEL_WARN, std::wstring(what) + L" " + std::to_wstring(value) + L" is unknown here", m_sourceName,
               __LINE__);
}

void CParamPage::LogFailure(const wchar_t* what, const SStepReply& reply) const {
  CLog().Write(LOG_LEVEL_ERROR, std::wstring(what) + L" cannot be had: " + reply.reason, m_sourceName, __LINE__);
}

void CParamPage::ReportSave(const SStepReply& reply) const {
  if (reply.Ok()) {
    AfxMessageBox(kSaved, MB_OK);
    return;
  }
  LogFailure(L"the settings of the step were not saved;", reply);
  AfxMessageBox(reply.reason, MB_OK | MB_ICONWARNING);
}

void CParamPage::OpenIdentSettings() {
  if (!m_step) return;
  CIdentConfigDlg dialog;
  if (dialog.SetStep(m_nodeId, m_step)) dialog.DoModal();
}

void CParamPage::OpenJumpSettings() {
  if (!m_step) return;
  CCheckJumpDlg dialog;
  dialog.SetStep(m_nodeId, m_step);
  dialog.DoModal();
}
