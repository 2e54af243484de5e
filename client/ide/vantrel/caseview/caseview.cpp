#include "client/ide/vantrel/caseview/caseview.h"

#include <wx/dcbuffer.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/flowprefetch.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/base/wide.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

namespace {

const int kExtraHeight = 1000;  // room below the last pane

std::vector<KeyValueItem> DefaultDataTable() {
  std::vector<KeyValueItem> table;
  for (wchar_t key = L'A'; key <= L'Z'; ++key) table.push_back({std::wstring(1, key), std::wstring()});
  return table;
}

}  // namespace

CCaseView* CCaseDoc::GetCaseView() const { return dynamic_cast<CCaseView*>(GetView()); }

CCaseView::CCaseView(wxWindow* parent, CCaseDoc* document)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS),
      m_document(document) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // painted white, never erased
  SetBackgroundColour(*wxWHITE);
  SetScrollRate(10, 10);
  // A form view: its template (no controls of its own) is the least the view scrolls over.
  DialogTemplate form;
  if (LoadDialogTemplate(AfxGetResourceHandle(), IDD_CASE_VIEW, &form))
    m_formSize = CreateTemplateControls(this, form, AfxGetResourceHandle());
  LayoutPanes();
  Bind(wxEVT_PAINT, &CCaseView::OnPaint, this);
  Bind(wxEVT_SIZE, &CCaseView::OnSize, this);
  Bind(wxEVT_RIGHT_UP, &CCaseView::OnRightUp, this);
  Bind(wxEVT_MENU, &CCaseView::OnMenu, this);
}

CCaseView::~CCaseView() {
  for (CCaseFlow* pane : m_panes) pane->SaveDataTable();
  for (CCaseFlow* pane : m_panes) pane->Destroy();
  m_panes.clear();
  m_flows.clear();
}

void CCaseView::LoadCase() {
  VL_LOG_ENTER();
  if (m_loaded) return;
  m_loaded = true;
  std::vector<TestFlowInfo> flows;
  SFlowReply reply = GetCaseFlows(m_document->GetCaseId(), &flows);
  if (!reply.ok) {
    LogFailure("GET_CASE_FLOWS", reply);
    ShowFailure(reply);
    LayoutPanes();
    return;
  }
  {
    // The contents are read while the panes' windows are built: a pane in sight is placed and
    // shown (its grid and graph built) as soon as its flow is read, while the later flows are
    // still being read. The area is sized for every listed flow first, so what is in sight
    // is what it will be once all are there.
    std::vector<std::wstring> ids;
    for (const TestFlowInfo& flow : flows) ids.push_back(flow.id);
    CFlowPrefetch prefetch(std::move(ids));
    wxWindowUpdateLocker frozen(this);  // one paint for the whole stack
    SetPaneArea(flows.size());
    for (size_t i = 0; i < flows.size(); ++i) {
      if (!AppendFlow(std::make_unique<TestFlowInfo>(flows[i]), [&prefetch, i] { return prefetch.Take(i); })) continue;
      PlacePane(m_panes.size() - 1);
      ShowIfVisible(m_panes.size() - 1);
    }
    LayoutPanes();
  }
  if (flows.empty()) AddTestFlow(L"测试流1");
}

CCaseFlow* CCaseView::AppendFlow(std::unique_ptr<TestFlowInfo> flow, const std::function<SFlowContents()>& read) {
  auto* pane = new CCaseFlow(this, flow.get(), read);
  if (!pane->IsCreated()) {
    VL_LOG_ERROR(L"the pane of test flow " + flow->id + L" could not be made");
    pane->Destroy();
    return nullptr;
  }
  m_flows.push_back(std::move(flow));
  m_panes.push_back(pane);
  return pane;
}

void CCaseView::LayoutPanes() {
  for (size_t i = 0; i < m_panes.size(); ++i) PlacePane(i);
  SetPaneArea(m_panes.size());
  ShowVisiblePanes();
  Refresh(false);
}

void CCaseView::PlacePane(size_t i) {
  const wxPoint place = CalcScrolledPosition(wxPoint(0, CCaseFlow::kPaneHeight * static_cast<int>(i)));
  m_panes[i]->SetSize(place.x, place.y, CCaseFlow::kPaneWidth, CCaseFlow::kPaneHeight);
  m_panes[i]->Refresh();
}

void CCaseView::SetPaneArea(size_t paneCount) {
  SetVirtualSize(std::max(CCaseFlow::kPaneWidth, m_formSize.x),
                 std::max(CCaseFlow::kPaneHeight * static_cast<int>(paneCount) + kExtraHeight, m_formSize.y));
}

void CCaseView::ShowVisiblePanes() {
  for (size_t i = 0; i < m_panes.size(); ++i) ShowIfVisible(i);
}

void CCaseView::ShowIfVisible(size_t i) {
  const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
  const int bottom = top + GetClientSize().y;
  const int paneTop = CCaseFlow::kPaneHeight * static_cast<int>(i);
  if (paneTop < bottom && paneTop + CCaseFlow::kPaneHeight > top && !m_panes[i]->IsShown()) m_panes[i]->Show();
}

// Once the view scrolls every pane is shown, before the move: the toolkit cannot move a
// hidden child with the others.
void CCaseView::ScrollWindow(int dx, int dy, const wxRect* rect) {
  for (CCaseFlow* pane : m_panes)
    if (!pane->IsShown()) pane->Show();
  wxScrolledWindow::ScrollWindow(dx, dy, rect);
}

void CCaseView::OnSize(wxSizeEvent& event) {
  event.Skip();
  ShowVisiblePanes();
}

int CCaseView::NextPosition() const {
  double largest = 0;
  for (const auto& flow : m_flows) largest = std::max(largest, std::floor(double(flow->position)));
  return static_cast<int>(largest) + 1;
}

void CCaseView::GetCheckedFlows(std::vector<TestFlowInfo*>* flows) const {
  flows->clear();
  for (CCaseFlow* pane : m_panes)
    if (pane->IsChecked()) flows->push_back(pane->GetFlow());
}

bool CCaseView::FlowNameExists(const std::wstring& name) const {
  return std::any_of(m_flows.begin(), m_flows.end(), [&](const auto& flow) { return flow->name == name; });
}

CCaseFlow* CCaseView::FindPane(const std::wstring& flowId) const {
  for (CCaseFlow* pane : m_panes)
    if (pane->GetFlow()->id == flowId) return pane;
  return nullptr;
}

std::wstring CCaseView::AddCaseFlow(const std::wstring& name, int position, const std::vector<KeyValueItem>& table) {
  std::wstring id;
  SFlowReply reply = ::AddCaseFlow(m_document->GetCaseId(), name, position, &id);
  if (!reply.ok) {
    ShowFailure(reply);
    return std::wstring();
  }
  for (size_t i = 0; i < table.size(); ++i) {
    SFlowReply column = AddFlowDataTable(id, table[i], static_cast<int>(i));
    if (!column.ok) ShowFailure(column);
  }
  return id;
}

bool CCaseView::AddTestFlow(const std::wstring& name) {
  const int position = NextPosition();
  const std::wstring id = AddCaseFlow(name, position, DefaultDataTable());
  bool added = false;
  if (!id.empty()) {
    auto flow = std::make_unique<TestFlowInfo>();
    *flow = TestFlowInfo{id, name, m_document->GetCaseId(), float(position)};
    added = AppendFlow(std::move(flow)) != nullptr;
    if (added) SetFocus();
  }
  Scroll(0, 0);
  LayoutPanes();
  return added;
}

// The new-item dialog with only its test-flow choice; it refuses a name a flow of this view
// already has.
void CCaseView::OnNewTestFlow() {
  CNewTestDlg dialog(this, this);
  dialog.SetCaseEnabled(0);
  dialog.SetFlowEnabled(1);
  if (dialog.DoModal() != IDOK) return;
  AddTestFlow(dialog.GetNewName());
}

// The paste asks for the name in the new-item dialog too; a taken name is refused by PasteFlow.
void CCaseView::OnPasteFlow() {
  if (!GetFlowClipboard()->HasContent()) return;
  CNewTestDlg dialog;
  dialog.SetCaseEnabled(0);
  dialog.SetFlowEnabled(1);
  dialog.SetTitle(L"请输入待粘贴的测试流名称");
  if (dialog.DoModal() != IDOK) return;
  PasteFlow(dialog.GetNewName());
}

bool CCaseView::PasteFlow(const std::wstring& name) {
  TestFlowList* clipboard = GetFlowClipboard();
  if (!clipboard->HasContent()) return false;
  if (FlowNameExists(name)) {
    AfxMessageBox(AfxLoadString(kNameTakenText), MB_OK);
    return false;
  }
  wxBusyCursor wait;
  const int position = NextPosition();
  const std::wstring id = AddCaseFlow(name, position, clipboard->dataTable);
  CCaseFlow* pane = nullptr;
  if (!id.empty()) {
    auto flow = std::make_unique<TestFlowInfo>();
    *flow = TestFlowInfo{id, name, m_document->GetCaseId(), float(position)};
    pane = AppendFlow(std::move(flow));
    if (pane) {
      for (const auto& copy : clipboard->nodes) pane->AddNodeAtGraphPoint(*copy);
      SetFocus();
    }
  }
  Scroll(0, 0);
  LayoutPanes();
  return pane != nullptr;
}

void CCaseView::OnSelectAll() {
  for (CCaseFlow* pane : m_panes) pane->SetChecked(true);
}

bool CCaseView::RemoveFlow(const std::wstring& flowId) {
  SFlowReply reply = DeleteFlow(flowId);
  if (!reply.ok) {
    ShowFailure(reply);
    return false;
  }
  for (size_t i = m_panes.size(); i-- > 0;) {
    if (m_panes[i]->GetFlow()->id != flowId) continue;
    // The pane may be the one whose command deleted the flow: it goes once that returns.
    CCaseFlow* pane = m_panes[i];
    pane->Hide();
    CallAfter([pane] { pane->Destroy(); });
    m_panes.erase(m_panes.begin() + i);
    m_flows.erase(m_flows.begin() + i);
  }
  Scroll(0, 0);
  LayoutPanes();
  return true;
}

void CCaseView::OnFlowSelected(CCaseFlow* pane) {
  for (CCaseFlow* other : m_panes)
    if (other != pane) other->ClearSelection();
}

void CCaseView::MoveFlow(CCaseFlow* pane, int delta) {
  auto it = std::find(m_panes.begin(), m_panes.end(), pane);
  if (it == m_panes.end() || m_panes.size() != m_flows.size()) {
    VL_LOG_ERROR("test flow data not whole.");
    return;
  }
  const size_t i = it - m_panes.begin();
  if ((delta < 0 && i == 0) || (delta > 0 && i + 1 >= m_panes.size())) return;
  const size_t j = i + delta;
  std::swap(m_panes[i], m_panes[j]);
  std::swap(m_flows[i], m_flows[j]);
  for (size_t k = 0; k < m_flows.size(); ++k) {
    SFlowReply reply = UpdateCaseFlowPosition(m_flows[k]->id, float(k));
    if (!reply.ok) {  // show what the service holds now
      ShowFailure(reply);
      ReadOrder();
      break;
    }
    m_flows[k]->position = float(k);
  }
  LayoutPanes();
}

void CCaseView::ReadOrder() {
  std::vector<TestFlowInfo> flows;
  SFlowReply reply = GetCaseFlows(m_document->GetCaseId(), &flows);
  if (!reply.ok) {
    LogFailure("GET_CASE_FLOWS", reply);
    return;
  }
  std::vector<CCaseFlow*> panes;
  std::vector<std::unique_ptr<TestFlowInfo>> entries;
  for (const TestFlowInfo& listed : flows) {
    for (size_t k = 0; k < m_flows.size(); ++k) {
      if (!m_flows[k] || m_flows[k]->id != listed.id) continue;
      m_flows[k]->position = listed.position;
      panes.push_back(m_panes[k]);
      entries.push_back(std::move(m_flows[k]));
      break;
    }
  }
  for (size_t k = 0; k < m_flows.size(); ++k) {  // flows the service no longer lists stay last
    if (!m_flows[k]) continue;
    panes.push_back(m_panes[k]);
    entries.push_back(std::move(m_flows[k]));
  }
  m_panes = std::move(panes);
  m_flows = std::move(entries);
}

void CCaseView::ExecuteCommand(int id) {
  switch (id) {
    case kNewTestFlow: OnNewTestFlow(); break;
    case kPasteFlow: OnPasteFlow(); break;
    case kSelectAll: OnSelectAll(); break;
    default: break;
  }
}

void CCaseView::OnMenu(wxCommandEvent& event) { ExecuteCommand(event.GetId()); }

void CCaseView::OnRightUp(wxMouseEvent&) {
  MenuTemplate menu;
  if (!LoadMenuTemplate(AfxGetResourceHandle(), kMenuId, &menu)) return;
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(menu, 0));
  if (popup) PopupMenu(popup.get());
}

void CCaseView::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
}
