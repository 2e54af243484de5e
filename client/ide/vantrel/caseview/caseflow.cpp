#include "client/ide/vantrel/caseview/caseflow.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>

#include <memory>

#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflowgraph.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/caseview/checkbtn.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "client/ide/vantrel/resourceids.h"
#include "client/ide/vantrel/theme/flowgraphtheme.h"
#include "platform/ui/gridctrl.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {
const int kFlowMenu = IDR_FLOW_MENU;
const int kMissingModuleColor = 0x2D2D2D;
const wchar_t kMissingModule[] = L"模块不存在";
const int kCheckLeft = 20, kCheckWidth = 180, kCheckHeight = 60, kGraphLeft = 200;
}  // namespace

SCaseViewHost& CaseViewHost() {
  static SCaseViewHost host;
  return host;
}

CCaseFlow::CCaseFlow(CCaseView* view, TestFlowInfo* flow, const std::function<SFlowContents()>& read)
    : m_view(view), m_flow(flow) {
  // Made hidden: the view shows a pane once it scrolls into sight, so the windows of flows
  // far down a long case are not made, realised and laid out on opening.
  Hide();
  Create(view, wxID_ANY, wxPoint(0, 0), wxSize(100, 100), wxBORDER_SIMPLE | wxCLIP_CHILDREN, L"CaseFlow1");
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxWHITE);
  m_check = new CCheckBtn(this, kCheckId, m_flow->name, wxPoint(0, 0), wxSize(kCheckWidth, kCheckHeight));
  m_contents = std::make_unique<SFlowContents>(read ? read() : GetFlowContents(m_flow->id));
  m_created = true;
  Bind(wxEVT_SIZE, &CCaseFlow::OnSize, this);
  Bind(wxEVT_PAINT, &CCaseFlow::OnPaint, this);
  Bind(wxEVT_RIGHT_UP, &CCaseFlow::OnRightUp, this);
  Bind(wxEVT_MENU, &CCaseFlow::OnMenu, this);
}

CCaseFlow::~CCaseFlow() {
  if (!m_graph) return;
  for (const auto& node : m_graph->GetNodes()) delete EntryOf(node.get());
  m_graph->RemoveAllNodes();
}

bool CCaseFlow::Show(bool show) {
  if (show) BuildChildren();
  return wxWindow::Show(show);
}

// Building the children is no change the owner could see: the accessors stay const.
CCaseFlowGraphControl* CCaseFlow::GetGraph() const {
  const_cast<CCaseFlow*>(this)->BuildChildren();
  return m_graph;
}

CGridCtrl* CCaseFlow::GetGrid() const {
  const_cast<CCaseFlow*>(this)->BuildChildren();
  return m_grid;
}

void CCaseFlow::BuildChildren() {
  if (!m_contents) return;
  // Taken first: what the building calls finds the children being built, not a second build.
  const std::unique_ptr<SFlowContents> contents = std::move(m_contents);
  SetUpGrid();
  m_graph = new CCaseFlowGraphControl(this, kGraphId);
  m_graph->SetPaintManager(std::make_unique<CXTPFlowGraphModuleTheme>());
  m_grid->BeginBatch();
  FillDataTable(*contents);
  m_grid->EndBatch();
  m_grid->ForceRefresh();
  LoadNodes(*contents);
  LayoutChildren();
}

FlowNodeInfo* CCaseFlow::EntryOf(const CXTPFlowGraphNode* node) {
  return node ? static_cast<FlowNodeInfo*>(node->tag) : nullptr;
}

CXTPFlowGraphNode* CCaseFlow::MakeNode(const FlowNodeInfo& entry, const wxString& caption, long colour) {
  auto* tag = new FlowNodeInfo(entry);
  tag->owner = this;
  CXTPFlowGraphNode* node = GetGraph()->AddNode(caption, wxPoint(entry.x, entry.y), colour, tag);
  node->connectionPoints = 1;
  return node;
}

void CCaseFlow::LoadNodes(const SFlowContents& contents) {
  if (!contents.nodesReply.ok) {
    LogFailure("GET_FLOW_NODES", contents.nodesReply);
    return;
  }
  for (const FlowNodeInfo& entry : contents.nodes) {
    if (entry.name.empty())
      MakeNode(entry, kMissingModule, kMissingModuleColor);
    else
      MakeNode(entry, entry.name, entry.color);
  }
  m_graph->UpdateLayout();
}

bool CCaseFlow::IsChecked() const { return m_check->IsChecked(); }
void CCaseFlow::SetChecked(bool checked) { m_check->SetChecked(checked); }
void CCaseFlow::ClearSelection() {
  if (m_graph) m_graph->ClearSelection();  // a graph not built has no selection
}

// The graph takes the upper half and the grid the lower; the case view's 160-pixel strip
// clips what reaches beyond it.
void CCaseFlow::OnSize(wxSizeEvent&) { LayoutChildren(); }

void CCaseFlow::LayoutChildren() {
  const int cx = GetClientSize().x, cy = GetClientSize().y;
  m_check->SetSize(kCheckLeft, (cy - kCheckHeight) / 2, kCheckWidth, kCheckHeight);
  if (m_graph) {
    m_graph->SetSize(kGraphLeft, 0, cx, cy / 2);
    ArrangeNodes();
    m_grid->SetSize(kGraphLeft, cy / 2, cx, cy);
  }
  Refresh(false);
}

void CCaseFlow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
}

void CCaseFlow::OnRightUp(wxMouseEvent&) { ShowFlowMenu(); }

void CCaseFlow::ShowFlowMenu() {
  MenuTemplate menu;
  if (!LoadMenuTemplate(AfxGetResourceHandle(), kFlowMenu, &menu)) return;
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(menu, 0));
  if (popup) PopupMenu(popup.get());
}

void CCaseFlow::OnMenu(wxCommandEvent& event) { ExecuteCommand(event.GetId()); }

void CCaseFlow::ExecuteCommand(int id) {
  switch (id) {
    case kDeleteFlow: DeleteFlow(); break;
    case kCopyFlow: CopyFlow(); break;
    case kRenameFlow: RenameFlow(); break;
    case kFlowUp: m_view->MoveFlow(this, -1); break;
    case kFlowDown: m_view->MoveFlow(this, +1); break;
    case kSelectAll: m_view->OnSelectAll(); break;
    case kRunNode: RunNode(false); break;
    case kRunToEnd: RunNode(true); break;
    case kColorDefault: SetSelectedNodeColor(kDefaultNodeColor); break;
    case kColorRed: SetSelectedNodeColor(0x0000FF); break;
    case kColorYellow: SetSelectedNodeColor(0x00FFFF); break;
    case kColorGreen: SetSelectedNodeColor(0x00FF00); break;
    case kGoToModule: GoToModule(); break;
    case kCopyNodes: CopySelectedNodes(); break;
    case kPasteNodes: PasteNodes(); break;
    case kDeleteNodes: DeleteSelection(); break;
    case kInsertColumn: InsertColumn(); break;
    case kDeleteColumn: DeleteColumn(); break;
    case kCut:
      if (GridHasFocus()) m_grid->Cut();
      break;
    case kCopy:
      if (GridHasFocus()) m_grid->Copy();
      break;
    case kPaste:
      if (GridHasFocus()) m_grid->Paste();
      break;
    case kSelectAllCells:
      if (GridHasFocus()) m_grid->SelectAllCells();
      break;
    default: break;
  }
}

void CCaseFlow::Reload() {
  for (const auto& node : GetGraph()->GetNodes()) delete EntryOf(node.get());
  m_graph->RemoveAllNodes();
  const SFlowContents contents = GetFlowContents(m_flow->id);
  LoadNodes(contents);
  ArrangeNodes();
  FillDataTable(contents);
}
