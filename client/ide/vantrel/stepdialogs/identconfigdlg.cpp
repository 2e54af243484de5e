#include "client/ide/vantrel/stepdialogs/identconfigdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/checkbox.h>

#include "client/common/controls/vlcombobox.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/stepdialogs/steppicture.h"
#include "client/ide/vantrel/stepparams/idlist.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

const wchar_t kHintText[] =
    L"提示：依赖文本设置后，对象识别方式将由默\r\n\r\n认xpath方式改为属性集方式，如果找到多个内\r\n\r\n容相同的对象，则"
    L"默认为第一个。";

void LogIdentFailure(const std::wstring& what, const SStepReply& reply) {
  CLog().Write(LOG_LEVEL_ERROR, what + L" cannot be had: " + reply.reason, "identconfigdlg.cpp", __LINE__);
}

}  // namespace

CIdentConfigDlg::CIdentConfigDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_IDENT_CONFIG, parent) {}

BOOL CIdentConfigDlg::SetStep(const std::wstring& nodeId, StepData* step) {
  if (nodeId.empty()) return FALSE;
  m_nodeId = nodeId;
  m_step = step;
  return TRUE;
}

BOOL CIdentConfigDlg::OnInitDialog() {
  m_picture.SetShowMode(1);
  m_picture.SubclassWindow(GetDlgItem(kPicture));
  CVLComboBox::ReplaceDlgItem(GetDlgItem(kFlowList));
  CVLComboBox::ReplaceDlgItem(GetDlgItem(kColumnList));
  for (int id : {kFlowLabel, kFlowList, kColumnLabel, kColumnList})
    if (wxWindow* control = GetDlgItem(id)) control->Disable();
  SetDlgItemText(kHint, kHintText);
  if (wxWindow* hint = GetDlgItem(kHint)) hint->Hide();
  OnCommand(kCorrelate, [this] { OnCorrelate(); });
  GetDlgItem(kFlowList)->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    const long long flow = SelectedEntryId(dynamic_cast<CVLComboBox*>(GetDlgItem(kFlowList)));
    if (flow >= 0) FillColumnList(flow, -1);
  });
  m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (m_step) {
      ShowStepPicture(&m_picture, *m_step);
      SetDlgItemText(kText, m_step->text);
    }
    LoadIdentConfig();
  });
  m_timer.StartOnce(10);
  return TRUE;
}

void CIdentConfigDlg::FillColumnList(long long flow, long long select) {
  auto* columns = dynamic_cast<CVLComboBox*>(GetDlgItem(kColumnList));
  columns->Clear();
  std::vector<SIdName> entries;
  SStepReply reply = GetFlowData(std::to_wstring(flow), &entries);
  if (!reply.Ok()) {
    LogIdentFailure(L"the columns of flow " + std::to_wstring(flow), reply);
    return;
  }
  FillIdList(columns, entries);
  if (select < 0 && !entries.empty())
    columns->SetSelection(0);
  else
    SelectEntryId(columns, select);
}

void CIdentConfigDlg::LoadIdentConfig() {
  if (!m_step) return;
  std::vector<SIdName> flows;
  SStepReply reply = GetCaseFlows(m_nodeId, &flows);
  if (!reply.Ok()) LogIdentFailure(L"the flows of the node's case", reply);
  FillIdList(dynamic_cast<CVLComboBox*>(GetDlgItem(kFlowList)), flows);
  dynamic_cast<CVLComboBox*>(GetDlgItem(kColumnList))->Clear();
  SIdentInfo info;
  SStepReply read = GetStepIdentifInfo(m_nodeId, m_step->stepId, &info);
  if (!read.Ok()) {
    AfxMessageBox(read.reason, MB_OK);
    return;
  }
  const bool tied = info.identifFrom != -1;
  GetDlgItem<wxCheckBox>(kCorrelate)->SetValue(tied);
  if (!tied) return;
  GetDlgItem(kFlowList)->Enable();
  GetDlgItem(kColumnList)->Enable();
  GetDlgItem(kHint)->Show();
  long long flow = 0, item = -1;
  if (!ParseIdText(info.flowId, &flow)) return;
  ParseIdText(info.itemId, &item);
  if (SelectEntryId(dynamic_cast<CVLComboBox*>(GetDlgItem(kFlowList)), flow)) FillColumnList(flow, item);
}

void CIdentConfigDlg::OnCorrelate() {
  const bool on = GetDlgItem<wxCheckBox>(kCorrelate)->GetValue();
  for (int id : {kFlowLabel, kFlowList, kColumnLabel, kColumnList})
    if (wxWindow* control = GetDlgItem(id)) control->Enable(on);
  GetDlgItem(kHint)->Show(on);
}

void CIdentConfigDlg::OnOK() {
  if (!m_step) {
    CDialog::OnCancel();
    return;
  }
  long long from = -1;
  if (GetDlgItem<wxCheckBox>(kCorrelate)->GetValue())
    from = SelectedEntryId(dynamic_cast<CVLComboBox*>(GetDlgItem(kColumnList)));
  SStepReply reply = UpdateStepIdentConfig(m_nodeId, m_step->stepId, from);
  if (!reply.Ok()) {
    LogIdentFailure(L"saving the identification;", reply);
    AfxMessageBox(reply.reason, MB_OK | MB_ICONWARNING);
    return;
  }
  AfxMessageBox(L"配置保存成功！", MB_OK);
  EndDialog(IDOK);
}
