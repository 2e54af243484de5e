#include "platform/ui/flowgraph.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/controlclass.h"

namespace {

const int kHitDistance = 4;    // a connection is hit within this many pixels
const int kDragThreshold = 3;  // a press becomes a drag after this many pixels
const int kMargin = 20;        // room right of and below the furthest node

wxColour FromColorRef(long colour) { return wxColour(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

double DistanceToSegment(const wxPoint& p, const wxPoint& a, const wxPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
  t = std::max(0.0, std::min(1.0, t));
  const double x = a.x + t * dx - p.x, y = a.y + t * dy - p.y;
  return std::sqrt(x * x + y * y);
}

// Where a connection leaves `from` and reaches `to`.
void ConnectionEnds(const wxRect& from, const wxRect& to, wxPoint* start, wxPoint* end) {
  *start = wxPoint(from.GetRight() + 1, from.y + from.height / 2);
  *end = wxPoint(to.x, to.y + to.height / 2);
}

}  // namespace

void CXTPFlowGraphPaintManager::DrawNode(wxDC& dc, const SFlowNodePaint& node, const wxRect& visible) const {
  if (!node.rect.Intersects(visible)) return;
  const wxColour fill = node.selected ? SelectionColour() : node.colour.IsOk() ? node.colour : NodeFillColour();
  dc.SetBrush(wxBrush(fill));
  dc.SetPen(wxPen(fill.ChangeLightness(70), 1));
  dc.DrawRectangle(node.rect);
  dc.SetTextForeground(*wxWHITE);
  dc.DrawLabel(node.caption, node.rect, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}

void CXTPFlowGraphPaintManager::DrawGraphBackground(wxDC& dc, const wxRect& area, bool) const {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(area);
}

void CXTPFlowGraphPaintManager::DrawConnection(wxDC& dc, const wxRect& from, const wxRect& to, bool selected) const {
  wxPoint start, end;
  ConnectionEnds(from, to, &start, &end);
  const wxColour colour = selected ? SelectionColour() : ConnectionColour();
  dc.SetPen(wxPen(colour, selected ? 2 : 1));
  dc.DrawLine(start, end);
  const double angle = std::atan2(double(end.y - start.y), double(end.x - start.x));
  const double spread = 0.45, length = 8;
  wxPoint head[3] = {
      end, wxPoint(end.x - int(length * std::cos(angle - spread)), end.y - int(length * std::sin(angle - spread))),
      wxPoint(end.x - int(length * std::cos(angle + spread)), end.y - int(length * std::sin(angle + spread)))};
  dc.SetBrush(wxBrush(colour));
  dc.DrawPolygon(3, head);
}

CXTPFlowGraphControl::CXTPFlowGraphControl(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxScrolledCanvas(parent, id, pos, size, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS | wxBORDER_STATIC),
      paintManager_(new CXTPFlowGraphPaintManager) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScrollRate(10, 10);
  UiSetWindowClass(this, kFlowGraphClass);
  Bind(wxEVT_PAINT, &CXTPFlowGraphControl::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CXTPFlowGraphControl::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CXTPFlowGraphControl::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CXTPFlowGraphControl::OnLeftUp, this);
  Bind(wxEVT_RIGHT_UP, &CXTPFlowGraphControl::OnRightUp, this);
  Bind(wxEVT_LEFT_DCLICK, &CXTPFlowGraphControl::OnDoubleClick, this);
  Bind(wxEVT_KEY_DOWN, &CXTPFlowGraphControl::OnKeyDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CXTPFlowGraphControl::OnCaptureLost, this);
}

CXTPFlowGraphControl::~CXTPFlowGraphControl() {
  if (HasCapture()) ReleaseMouse();
}

void CXTPFlowGraphControl::SetPaintManager(std::unique_ptr<CXTPFlowGraphPaintManager> manager) {
  if (manager) paintManager_ = std::move(manager);
  Refresh(false);
}

CXTPFlowGraphNode* CXTPFlowGraphControl::AddNode(const wxString& caption, const wxPoint& location, long colour,
                                                 void* tag) {
  auto node = std::make_unique<CXTPFlowGraphNode>();
  node->caption = caption;
  node->location = location;
  node->colour = colour;
  node->tag = tag;
  nodes_.push_back(std::move(node));
  return nodes_.back().get();
}

void CXTPFlowGraphControl::RemoveNode(CXTPFlowGraphNode* node) {
  for (size_t i = connections_.size(); i-- > 0;)
    if (connections_[i]->from == node || connections_[i]->to == node) RemoveConnection(connections_[i].get());
  Unselect(node);
  nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n.get() == node; }),
               nodes_.end());
}

void CXTPFlowGraphControl::RemoveAllNodes() {
  selection_.clear();
  connections_.clear();
  nodes_.clear();
}

void CXTPFlowGraphControl::BringToTop(CXTPFlowGraphNode* node) {
  auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n.get() == node; });
  if (it != nodes_.end()) std::rotate(it, it + 1, nodes_.end());
}

CXTPFlowGraphConnection* CXTPFlowGraphControl::AddConnection(CXTPFlowGraphNode* from, CXTPFlowGraphNode* to) {
  auto connection = std::make_unique<CXTPFlowGraphConnection>();
  connection->from = from;
  connection->to = to;
  connections_.push_back(std::move(connection));
  return connections_.back().get();
}

void CXTPFlowGraphControl::RemoveConnection(CXTPFlowGraphConnection* connection) {
  Unselect(connection);
  connections_.erase(
      std::remove_if(connections_.begin(), connections_.end(), [&](const auto& c) { return c.get() == connection; }),
      connections_.end());
}

void CXTPFlowGraphControl::RemoveAllConnections() {
  while (!connections_.empty()) RemoveConnection(connections_.back().get());
}

bool CXTPFlowGraphControl::IsSelected(const CXTPFlowGraphElement* element) const {
  return std::find(selection_.begin(), selection_.end(), element) != selection_.end();
}

void CXTPFlowGraphControl::Select(CXTPFlowGraphElement* element) {
  Unselect(element);
  selection_.push_back(element);
  Refresh(false);
}

void CXTPFlowGraphControl::Unselect(CXTPFlowGraphElement* element) {
  selection_.erase(std::remove(selection_.begin(), selection_.end(), element), selection_.end());
  Refresh(false);
}

void CXTPFlowGraphControl::ClearSelection() {
  selection_.clear();
  Refresh(false);
}

CXTPFlowGraphElement* CXTPFlowGraphControl::HitTest(const wxPoint& clientPoint) const {
  const wxPoint point = ToGraph(clientPoint);
  for (size_t i = nodes_.size(); i-- > 0;)
    if (nodes_[i]->Rect().Contains(point)) return nodes_[i].get();
  for (const auto& connection : connections_) {
    wxPoint start, end;
    ConnectionEnds(connection->from->Rect(), connection->to->Rect(), &start, &end);
    if (DistanceToSegment(point, start, end) <= kHitDistance) return connection.get();
  }
  return nullptr;
}

void CXTPFlowGraphControl::UpdateLayout() {
  int right = 0, bottom = 0;
  for (const auto& node : nodes_) {
    right = std::max(right, node->Rect().GetRight() + 1 + kMargin);
    bottom = std::max(bottom, node->Rect().GetBottom() + 1 + kMargin);
  }
  SetVirtualSize(right, bottom);
  Refresh(false);
}

wxPoint CXTPFlowGraphControl::ToGraph(const wxPoint& client) const { return CalcUnscrolledPosition(client); }

void CXTPFlowGraphControl::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DoPrepareDC(dc);
  const wxSize client = GetClientSize(), virt = GetVirtualSize();
  const wxRect area(CalcUnscrolledPosition(wxPoint(0, 0)),
                    wxSize(std::max(client.x, virt.x), std::max(client.y, virt.y)));
  paintManager_->DrawGraphBackground(dc, area, !nodes_.empty());
  // Only what the update reaches is drawn: a long row is mostly outside the window.
  wxRect visible = GetUpdateRegion().GetBox();
  visible.SetPosition(CalcUnscrolledPosition(visible.GetPosition()));
  visible.Inflate(2);  // a border or an arrow head reaching just into it
  for (const auto& connection : connections_) {
    const wxRect from = connection->from->Rect(), to = connection->to->Rect();
    if (!visible.Intersects(from.Union(to))) continue;
    paintManager_->DrawConnection(dc, from, to, IsSelected(connection.get()));
  }
  for (const auto& node : nodes_) {
    SFlowNodePaint paint;
    paint.rect = node->Rect();
    paint.caption = node->caption;
    if (node->colour >= 0) paint.colour = FromColorRef(node->colour);
    paint.selected = IsSelected(node.get());
    paintManager_->DrawNode(dc, paint, visible);
  }
  if (mouseAction_ == MouseAction::RubberBand) {
    dc.SetPen(wxPen(paintManager_->SelectionColour(), 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(wxRect(pressPoint_, lastPoint_));
  }
}

void CXTPFlowGraphControl::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  const wxPoint client = event.GetPosition();
  pressPoint_ = lastPoint_ = ToGraph(client);
  CXTPFlowGraphElement* hit = HitTest(client);
  if (!hit) {
    if (!event.ControlDown()) ClearSelection();
    mouseAction_ = MouseAction::RubberBand;
  } else if (event.ControlDown()) {
    if (IsSelected(hit))
      Unselect(hit);
    else
      Select(hit);
    mouseAction_ = MouseAction::None;
  } else {
    if (!IsSelected(hit)) selection_.clear();
    Select(hit);
    if (CXTPFlowGraphNode* node = hit->AsNode()) BringToTop(node);
    mouseAction_ = hit->AsNode() ? MouseAction::Pressed : MouseAction::None;
  }
  if (mouseAction_ != MouseAction::None && !HasCapture()) CaptureMouse();
  OnGraphClick(client);
}

void CXTPFlowGraphControl::OnMotion(wxMouseEvent& event) {
  // A node's whole caption as its tip: the node may show it cut.
  CXTPFlowGraphElement* over = HitTest(event.GetPosition());
  CXTPFlowGraphNode* node = over ? over->AsNode() : nullptr;
  const wxString tip = node ? node->caption : wxString();
  if (GetToolTipText() != tip) SetToolTip(tip);
  if (mouseAction_ == MouseAction::None || !event.LeftIsDown()) return;
  const wxPoint point = ToGraph(event.GetPosition());
  if (mouseAction_ == MouseAction::Pressed) {
    if (std::abs(point.x - pressPoint_.x) <= kDragThreshold && std::abs(point.y - pressPoint_.y) <= kDragThreshold)
      return;
    mouseAction_ = MouseAction::Dragging;
    SetCursor(wxCursor(wxCURSOR_SIZING));
  }
  if (mouseAction_ == MouseAction::Dragging) MoveSelectedNodes(point - lastPoint_);
  lastPoint_ = point;
  Refresh(false);
}

void CXTPFlowGraphControl::MoveSelectedNodes(const wxPoint& delta) {
  for (CXTPFlowGraphElement* element : selection_)
    if (CXTPFlowGraphNode* node = element->AsNode()) node->location += delta;
}

void CXTPFlowGraphControl::OnLeftUp(wxMouseEvent& event) {
  // The nodes land where the button was released.
  if (mouseAction_ == MouseAction::Dragging) MoveSelectedNodes(ToGraph(event.GetPosition()) - lastPoint_);
  if (mouseAction_ == MouseAction::RubberBand) {
    const wxRect band(pressPoint_, ToGraph(event.GetPosition()));
    for (const auto& node : nodes_)
      if (band.Contains(node->Rect())) Select(node.get());
  }
  EndMouseAction(true);
}

void CXTPFlowGraphControl::OnCaptureLost(wxMouseCaptureLostEvent&) { EndMouseAction(false); }

void CXTPFlowGraphControl::EndMouseAction(bool released) {
  const bool dragged = mouseAction_ == MouseAction::Dragging;
  mouseAction_ = MouseAction::None;
  if (released && HasCapture()) ReleaseMouse();
  SetCursor(wxNullCursor);
  UpdateLayout();
  if (dragged) OnGraphDragEnd();
}

void CXTPFlowGraphControl::OnRightUp(wxMouseEvent& event) { OnGraphRightClick(event.GetPosition()); }

void CXTPFlowGraphControl::OnDoubleClick(wxMouseEvent& event) { OnGraphDoubleClick(event.GetPosition()); }

void CXTPFlowGraphControl::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE) OnGraphDeleteKey();
  event.Skip();
}
