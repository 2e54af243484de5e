#include "client/ide/vantrel/stepdialogs/checkjumpdlg.h"
#include "client/ide/vantrel/resourceids.h"

#include <wx/checkbox.h>

#include "client/common/controls/vlcombobox.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/stepdialogs/steppicture.h"
#include "client/ide/vantrel/stepparams/idlist.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

const char kSource[] = "checkjumpdlg.cpp";

void LogFailure(const std::wstring& what, const SStepReply& reply) {
  CLog().Write(LOG_LEVEL_ERROR, what + L" cannot be had: " + reply.reason, kSource, __LINE__);
}

}  // namespace

const CCheckJumpDlg::SSide CCheckJumpDlg::kSides[2] = {{true, kSuccessBox, kSuccessFlow, kSuccessNode},
                                                       {false, kFailedBox, kFailedFlow, kFailedNode}};

CCheckJumpDlg::CCheckJumpDlg(wxWindow* parent) : CDialog(AfxGetResourceHandle(), IDD_CHECK_JUMP, parent) {}

BOOL CCheckJumpDlg::SetStep(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  return TRUE;
}

BOOL CCheckJumpDlg::OnInitDialog() {
  m_picture.SetShowMode(1);
  m_picture.SubclassWindow(GetDlgItem(kPicture));
  for (const SSide& side : kSides) {
    CVLComboBox::ReplaceDlgItem(GetDlgItem(side.flow));
    CVLComboBox::ReplaceDlgItem(GetDlgItem(side.node));
    GetDlgItem(side.flow)->Disable();
    GetDlgItem(side.node)->Disable();
    OnCommand(side.box, [this, side] { OnCheck(side); });
    GetDlgItem(side.flow)->Bind(wxEVT_COMBOBOX, [this, side](wxCommandEvent&) { OnSelchangeFlow(side); });
  }
  // The service is asked once the window is on screen.
  m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
    if (m_step) ShowStepPicture(&m_picture, *m_step);
    LoadJumps();
  });
  m_timer.StartOnce(10);
  return TRUE;
}

void CCheckJumpDlg::LoadJumps() {
  if (!m_step) return;
  std::vector<SIdName> flows;
  SStepReply reply = GetCaseFlows(m_nodeId, &flows);
  if (!reply.Ok()) LogFailure(L"the flows of the node's case", reply);
  for (const SSide& side : kSides) {
    FillIdList(dynamic_cast<CVLComboBox*>(GetDlgItem(side.flow)), flows);
    std::wstring jump;
    SStepReply read = GetStepCheckJump(m_nodeId, m_step->stepId, side.success, &jump);
    if (!read.Ok()) {
      AfxMessageBox(read.reason, MB_OK);
      continue;
    }
    LoadSide(side, jump);
  }
}

void CCheckJumpDlg::LoadSide(const SSide& side, const std::wstring& jump) {
  auto* box = GetDlgItem<wxCheckBox>(side.box);
  const bool on = jump != L"-1";
  box->SetValue(on);
  OnCheck(side);
  if (!on) return;
  std::wstring flowId;
  SStepReply reply = GetFlowDataByNodeId(jump, &flowId);
  long long flow = 0;
  if (!reply.Ok()) LogFailure(L"the flow of node " + jump, reply);
  if (!reply.Ok() || !ParseIdText(flowId, &flow)) return;
  if (!SelectEntryId(dynamic_cast<CVLComboBox*>(GetDlgItem(side.flow)), flow)) return;
  std::vector<SIdName> nodes;
  SStepReply listed = GetFlowNodes(std::to_wstring(flow), &nodes);
  if (!listed.Ok()) {
    LogFailure(L"the nodes of flow " + flowId, listed);
    return;
  }
  auto* nodeList = dynamic_cast<CVLComboBox*>(GetDlgItem(side.node));
  FillIdList(nodeList, nodes);
  long long target = 0;
  if (ParseIdText(jump, &target)) SelectEntryId(nodeList, target);
}

void CCheckJumpDlg::OnCheck(const SSide& side) {
  const bool on = GetDlgItem<wxCheckBox>(side.box)->GetValue();
  GetDlgItem(side.flow)->Enable(on);
  GetDlgItem(side.node)->Enable(on);
}

void CCheckJumpDlg::OnSelchangeFlow(const SSide& side) {
  const long long flow = SelectedEntryId(dynamic_cast<CVLComboBox*>(GetDlgItem(side.flow)));
  if (flow < 0) return;
  std::vector<SIdName> nodes;
  SStepReply reply = GetFlowNodes(std::to_wstring(flow), &nodes);
  if (!reply.Ok()) {
    LogFailure(L"the nodes of flow " + std::to_wstring(flow), reply);
    return;
  }
  auto* nodeList = dynamic_cast<CVLComboBox*>(GetDlgItem(side.node));
  FillIdList(nodeList, nodes);
  if (!nodes.empty()) nodeList->SetSelection(0);
}

long long CCheckJumpDlg::JumpValue(const SSide& side) const {
  if (!GetDlgItem<wxCheckBox>(side.box)->GetValue()) return -1;
  return SelectedEntryId(dynamic_cast<CVLComboBox*>(GetDlgItem(side.node)));
}

void CCheckJumpDlg::OnOK() {
  if (!m_step) {
    CDialog::OnCancel();
    return;
  }
  // Both jumps are saved; a refusal keeps the dialog open with the choices made.
  for (const SSide& side : kSides) {
    SStepReply reply = UpdateStepCheckJump(m_nodeId, m_step->stepId, side.success, JumpValue(side));
    if (!reply.Ok()) {
      LogFailure(L"saving the check jump;", reply);
      AfxMessageBox(reply.reason, MB_OK | MB_ICONWARNING);
      return;
    }
  }
  EndDialog(IDOK);
}
