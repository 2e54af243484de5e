// Commands on a whole test flow: delete, copy, rename (moving is the case view's).
#include <memory>

#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/caseflowgraph.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/checkbtn.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "platform/ui/module.h"

namespace {
const int kDeleteFlowQuestion = 433;
}  // namespace

// Stops at the first refusal; what went before it is gone, so the pane shows the service's state.
void CCaseFlow::DeleteFlow() {
  if (AfxMessageBox(AfxLoadString(kDeleteFlowQuestion) + L"\r\n" + m_flow->name, MB_YESNO | MB_ICONWARNING) != IDYES)
    return;
  auto refused = [this](const SFlowReply& reply, bool changed) {
    ShowFailure(reply);
    if (changed) Reload();
  };
  SFlowReply data = DeleteFlowData(m_flow->id);
  if (!data.ok) return refused(data, false);
  std::vector<FlowNodeInfo> nodes;
  SFlowReply listed = GetFlowNodes(m_flow->id, &nodes);
  if (!listed.ok) return refused(listed, true);
  for (const FlowNodeInfo& node : nodes) {
    SFlowReply params = DeleteNodeParams(node.id);
    if (!params.ok) return refused(params, true);
  }
  SFlowReply removed = DeleteFlowNodes(m_flow->id);
  if (!removed.ok) return refused(removed, true);
  const std::wstring id = m_flow->id;  // the pane goes with the flow
  if (!m_view->RemoveFlow(id)) Reload();
}

void CCaseFlow::CopyFlow() {
  TestFlowList* clipboard = GetFlowClipboard();
  clipboard->Clear();
  for (const auto& node : GetGraph()->GetNodes())
    if (auto copy = CopyOfNode(node.get())) clipboard->nodes.push_back(std::move(copy));
  clipboard->SortNodes();
  SFlowReply reply = GetFlowData(m_flow->id, &clipboard->dataTable);
  if (!reply.ok) ShowFailure(reply);
}

void CCaseFlow::RenameFlow() {
  CParamNameDlg dialog(this);
  dialog.SetOwner(this);
  dialog.SetName(m_flow->name);
  if (dialog.DoModal() != IDOK) return;
  const std::wstring name = dialog.GetParamName();
  if (name.empty()) {
    AfxMessageBox(L"名称不能为空", MB_OK);
    return;
  }
  if (m_view->FlowNameExists(name)) {
    AfxMessageBox(L"该名称已存在", MB_OK);
    return;
  }
  SFlowReply reply = UpdateCaseFlowName(m_flow->id, name);
  if (!reply.ok) {
    ShowFailure(reply);
    return;
  }
  m_flow->name = name;
  m_check->SetLabel(name);
}
