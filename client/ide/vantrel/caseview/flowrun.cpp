// Run requests: from a flow node, the node alone ("Separate Running") or the node and
// everything after it in the case ("Run to the end"); and the open case's ticked flows.
#include <algorithm>

#include "client/common/interfmanager/intercommon.h"
#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/caseflowgraph.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"

namespace {

struct SNodeParents {
  std::wstring flowId, caseId, projectId;
};

// The node's flow, case and project; false after a box saying why.
bool ReadParents(const std::wstring& nodeId, SNodeParents* parents) {
  SFlowReply reply = GetNodeParents(nodeId, &parents->flowId, &parents->caseId, &parents->projectId);
  if (!reply.ok) {
    LogFailure("GET_NODE_PARENTS", reply);
    ShowFailure(reply);
    return false;
  }
  return true;
}

std::wstring MakeRequest(const SNodeParents& parents, const std::vector<SFlowRun>& flows) {
  const std::wstring userId = CaseViewHost().userId ? CaseViewHost().userId() : std::wstring();
  return BuildIdeRunRequest(parents.projectId, userId, SCaseRun{parents.caseId, flows});
}

}  // namespace

std::wstring CCaseFlow::BuildSeparateRunJson(const std::wstring& nodeId) {
  SNodeParents parents;
  if (!ReadParents(nodeId, &parents)) return std::wstring();
  std::wstring request = MakeRequest(parents, {SFlowRun{parents.flowId, {nodeId}}});
  if (!request.empty()) VL_LOG_INFO(request);
  return request;
}

std::wstring CCaseFlow::BuildRunToEndJson(const std::wstring& nodeId) {
  SNodeParents parents;
  if (!ReadParents(nodeId, &parents)) return std::wstring();
  std::vector<std::wstring> flowIds;
  if (!GetCaseFlowIds(parents.caseId, flowIds)) {
    ShowRunWarning(kCaseFlowsUnreadable);
    return std::wstring();
  }
  auto own = std::find(flowIds.begin(), flowIds.end(), parents.flowId);
  if (own == flowIds.end()) {
    ShowRunWarning(kFlowNotInCase);
    return std::wstring();
  }
  std::vector<SFlowRun> flows;
  for (auto it = own; it != flowIds.end(); ++it) {
    SFlowRun flow{*it, {}};
    if (!GetFlowNodeIds(*it, flow.nodeIds)) {
      ShowRunWarning(kFlowNodesUnreadable);
      return std::wstring();
    }
    if (it == own) {
      auto node = std::find(flow.nodeIds.begin(), flow.nodeIds.end(), nodeId);
      if (node == flow.nodeIds.end()) {
        ShowRunWarning(kNodeNotInFlow);
        return std::wstring();
      }
      flow.nodeIds.erase(flow.nodeIds.begin(), node);
    }
    flows.push_back(std::move(flow));
  }
  return MakeRequest(parents, flows);
}

void CCaseFlow::RunNode(bool toTheEnd) {
  CXTPFlowGraphElement* hit = GetGraph()->HitTest(GetGraph()->ScreenToClient(m_contextPoint));
  const FlowNodeInfo* entry = hit ? EntryOf(hit->AsNode()) : nullptr;
  if (!entry) return;
  const std::wstring request = toTheEnd ? BuildRunToEndJson(entry->id) : BuildSeparateRunJson(entry->id);
  if (request.empty()) return;
  if (CaseViewHost().runJson) CaseViewHost().runJson(request, 0);
}

std::wstring CCaseView::BuildRunJson(const std::wstring& projectId, const std::wstring& userId) const {
  std::vector<TestFlowInfo*> checked;
  GetCheckedFlows(&checked);
  if (checked.empty()) {
    AfxMessageBox(AfxLoadString(IDS_TICK_FLOW), MB_OK | MB_ICONWARNING);
    return std::wstring();
  }
  SCaseRun run{m_document->GetCaseId(), {}};
  for (const TestFlowInfo* flow : checked) {
    SFlowRun played{flow->id, {}};
    if (!GetFlowNodeIds(flow->id, played.nodeIds)) {
      ShowRunWarning(kNamedFlowNodesUnreadable, flow->name);
      return std::wstring();
    }
    if (!played.nodeIds.empty()) run.flows.push_back(played);
  }
  if (run.flows.empty()) {
    AfxMessageBox(AfxLoadString(IDS_NO_WORKABLE_MODULE), MB_OK | MB_ICONWARNING);
    return std::wstring();
  }
  std::wstring request = BuildIdeRunRequest(projectId, userId, run);
  if (!request.empty()) VL_LOG_INFO(request);
  return request;
}
