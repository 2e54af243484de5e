// Editing the nodes of a flow graph: adding, the row layout, storing after a drag, colours,
// deleting, the node clipboard, the module tree's locate and the node menu.
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <memory>

#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/caseflowgraph.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/controlclass.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {
const int kNodeMenu = IDR_NODE_MENU;
const int kDeleteQuestion = 432;
const int kRowStart = 10, kNodeGap = 20;
}  // namespace

CCaseFlow* CCaseFlow::PaneOfGraphAt(const wxPoint& screenPoint) {
  wxWindow* window = wxFindWindowAtPoint(screenPoint);
  const wchar_t* className = window ? UiClassifyWindow(window).className : nullptr;
  if (!className || std::wcscmp(className, kFlowGraphClass) != 0) return nullptr;
  return dynamic_cast<CCaseFlow*>(window->GetParent());
}

int CCaseFlow::AddNodeAtScreenPoint(const FlowNodeInfo& entry) {
  const wxPoint screen(entry.x, entry.y);
  CCaseFlow* pane = PaneOfGraphAt(screen);
  if (!pane) return -1;
  CXTPFlowGraphControl* graph = pane->GetGraph();
  FlowNodeInfo local = entry;
  const wxPoint client = graph->ScreenToClient(screen);
  const wxPoint point = graph->CalcUnscrolledPosition(client);
  local.x = point.x;
  local.y = point.y;
  if (!pane->AddNodeAtGraphPoint(local)) return -1;
  return pane->GetGraph()->GetSelection().back()->AsNode()->size.x;
}

bool CCaseFlow::AddNodeAtGraphPoint(const FlowNodeInfo& entry) {
  std::wstring id;
  SFlowReply reply = AddFlowModule(m_flow->id, entry.module_id, entry.x, entry.y, entry.color, &id);
  if (!reply.ok) {
    ShowFailure(reply);
    return false;
  }
  SFlowReply params = AddNodeParams(id, entry.module_id);
  if (!params.ok) ShowFailure(params);
  FlowNodeInfo stored = entry;
  stored.id = id;
  CXTPFlowGraphNode* node = MakeNode(stored, stored.name, stored.color);
  GetGraph()->ClearSelection();
  GetGraph()->Select(node);
  ArrangeNodes();
  return true;
}

void CCaseFlow::ArrangeNodes() {
  if (!m_graph) return;
  // By x, then page order: every node takes its place in the row.
  std::vector<CXTPFlowGraphNode*> row;
  for (const auto& node : GetGraph()->GetNodes()) row.push_back(node.get());
  std::stable_sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->location.x < b->location.x; });
  wxPoint place(kRowStart, kRowStart);
  for (CXTPFlowGraphNode* node : row) {
    node->location = place;
    place.x += node->size.x + kNodeGap;
  }
  GetGraph()->RemoveAllConnections();
  for (size_t i = 1; i < row.size(); ++i) GetGraph()->AddConnection(row[i - 1], row[i]);
  GetGraph()->UpdateLayout();
}

// Stops at the first refusal: a service that is gone would otherwise be asked (and waited
// for) once per node.
void CCaseFlow::StoreAllNodes() {
  for (const auto& node : GetGraph()->GetNodes()) {
    const FlowNodeInfo* entry = EntryOf(node.get());
    if (!entry) continue;
    const int color = node->colour < 0 ? kDefaultNodeColor : int(node->colour);
    SFlowReply reply = UpdateFlowModule(entry->id, node->location.x, node->location.y, color);
    if (!reply.ok) {
      ShowFailure(reply);
      break;
    }
  }
  ArrangeNodes();
}

void CCaseFlow::SetSelectedNodeColor(int color) {
  if (GetGraph()->GetSelection().empty()) return;
  for (CXTPFlowGraphElement* element : GetGraph()->GetSelection()) {
    CXTPFlowGraphNode* node = element->AsNode();
    FlowNodeInfo* entry = EntryOf(node);
    if (!entry) continue;
    SFlowReply reply = UpdateFlowModule(entry->id, node->location.x, node->location.y, color);
    if (!reply.ok) {  // the nodes not stored keep their colour
      ShowFailure(reply);
      break;
    }
    node->colour = color;
    entry->color = color;
  }
  GetGraph()->ClearSelection();
  GetGraph()->Refresh(false);
}

void CCaseFlow::DeleteSelection() {
  if (GetGraph()->GetSelection().empty()) return;
  if (AfxMessageBox(AfxLoadString(kDeleteQuestion), MB_YESNO | MB_ICONWARNING) != IDYES) return;
  while (!GetGraph()->GetSelection().empty()) {
    CXTPFlowGraphElement* element = GetGraph()->GetSelection().back();
    CXTPFlowGraphNode* node = element->AsNode();
    if (!node) {
      GetGraph()->RemoveConnection(static_cast<CXTPFlowGraphConnection*>(element));
      continue;
    }
    if (FlowNodeInfo* entry = EntryOf(node)) {
      SFlowReply params = DeleteNodeParams(entry->id);
      SFlowReply removed = params.ok ? DeleteNode(entry->id) : params;
      if (!removed.ok) {
        if (params.ok) {  // the node stays: give it its settings back
          SFlowReply restored = AddNodeParams(entry->id, entry->module_id);
          if (!restored.ok) LogFailure("ADD_NODE_PARAMS", restored);
        }
        AfxMessageBox(L"删除节点失败\n" + removed.message, MB_OK);
        ArrangeNodes();
        return;
      }
      delete entry;
    }
    GetGraph()->RemoveNode(node);
  }
  ArrangeNodes();
}

std::unique_ptr<FlowNodeInfo> CCaseFlow::CopyOfNode(const CXTPFlowGraphNode* node) {
  const FlowNodeInfo* entry = EntryOf(node);
  if (!entry) return nullptr;
  auto copy = std::make_unique<FlowNodeInfo>();
  copy->module_id = entry->module_id;
  copy->name = entry->name;
  copy->color = node->colour < 0 ? kDefaultNodeColor : int(node->colour);
  copy->x = node->location.x;
  copy->y = node->location.y;
  return copy;
}

void CCaseFlow::CopySelectedNodes() {
  if (GetGraph()->GetSelection().empty()) return;
  FlowNodeList* clipboard = GetNodeClipboard();
  clipboard->Clear();
  for (CXTPFlowGraphElement* element : GetGraph()->GetSelection()) {
    if (auto copy = CopyOfNode(element->AsNode())) clipboard->nodes.push_back(std::move(copy));
  }
  clipboard->Sort();
}

void CCaseFlow::PasteNodes() {
  const wxPoint graphPoint = GetGraph()->CalcUnscrolledPosition(GetGraph()->ScreenToClient(m_contextPoint));
  int x = graphPoint.x;
  for (const auto& copy : GetNodeClipboard()->nodes) {
    FlowNodeInfo entry = *copy;
    entry.x = x;
    entry.y = graphPoint.y;
    if (AddNodeAtGraphPoint(entry)) x += 80;
  }
}

void CCaseFlow::GoToModule() {
  if (GetGraph()->GetSelection().empty()) return;
  const FlowNodeInfo* entry = EntryOf(GetGraph()->GetSelection().back()->AsNode());
  if (entry && CaseViewHost().locateModule) CaseViewHost().locateModule(entry->module_id);
}

void CCaseFlow::OnGraphSelected() { m_view->OnFlowSelected(this); }

void CCaseFlow::ShowNodeMenu(const wxPoint& clientPoint) {
  m_contextPoint = GetGraph()->ClientToScreen(clientPoint);
  CXTPFlowGraphElement* hit = GetGraph()->HitTest(clientPoint);
  if (hit) {
    OnGraphSelected();
    if (!GetGraph()->IsSelected(hit)) GetGraph()->ClearSelection();
    GetGraph()->Select(hit);
    if (CXTPFlowGraphNode* node = hit->AsNode()) GetGraph()->BringToTop(node);
  }
  MenuTemplate menu;
  if (!LoadMenuTemplate(AfxGetResourceHandle(), kNodeMenu, &menu)) return;
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(menu, 0));
  if (!popup) return;
  popup->Enable(kPasteNodes, !hit);
  popup->Enable(kCopyNodes, hit != nullptr);
  popup->Enable(kDeleteNodes, hit != nullptr);
  const bool onNode = hit && hit->AsNode();
  for (int id : {kRunNode, kRunToEnd, kGoToModule}) popup->Enable(id, onNode);
  PopupMenu(popup.get());
}

void CCaseFlow::OnNodeDoubleClick(const wxPoint& clientPoint) {
  CXTPFlowGraphElement* hit = GetGraph()->HitTest(clientPoint);
  CXTPFlowGraphNode* node = hit ? hit->AsNode() : nullptr;
  if (!node) return;
  OnGraphSelected();
  const FlowNodeInfo* entry = EntryOf(node);
  if (!entry) return;
  if (CaseViewHost().openStepParams) {
    CaseViewHost().openStepParams(entry->id, entry->module_id, m_flow->id, this);
  } else {
    VL_LOG_INFO("step parameters: not available yet");
    AfxMessageBox(AfxLoadString(IDS_NODE_MODULE_MISSING), MB_OK | MB_ICONINFORMATION);
  }
}
