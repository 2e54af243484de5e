#pragma once
// The flow-graph control of the command-bar kit stand-in: nodes (caption, place, 80 × 40,
// colour, an opaque tag, connection points) joined by arrowed connections, an ordered
// selection (its last element is the latest), hit testing, and a drag of the selected nodes.
// It knows nothing of what the nodes mean; a derived control reacts through the virtuals.
//
//   CXTPFlowGraphNode* a = graph->AddNode(L"Log in", wxPoint(10, 10), -1, entry);
//   graph->AddConnection(a, b);
//   if (CXTPFlowGraphElement* hit = graph->HitTest(point)) ...
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/scrolwin.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxDC;

// What the paint manager draws for one node.
struct SFlowNodePaint {
  wxRect rect;
  wxString caption;
  wxColour colour;  // invalid: the manager's node fill colour
  bool selected = false;
  wxBitmap image;  // optional, before the caption
};

// Paints a flow graph; a theme derives from it.
class CXTPFlowGraphPaintManager {
 public:
  virtual ~CXTPFlowGraphPaintManager() = default;
  // Skips a node outside `visible`.
  virtual void DrawNode(wxDC& dc, const SFlowNodePaint& node, const wxRect& visible) const;
  // The background; `hasNodes` false on an empty graph.
  virtual void DrawGraphBackground(wxDC& dc, const wxRect& area, bool hasNodes) const;
  // A line from the right edge of `from` to the left edge of `to`, with an arrow head.
  virtual void DrawConnection(wxDC& dc, const wxRect& from, const wxRect& to, bool selected) const;

  virtual wxColour NodeFillColour() const { return wxColour(0, 128, 238); }
  virtual wxColour SelectionColour() const { return wxColour(67, 71, 141); }
  virtual wxColour ConnectionColour() const { return wxColour(255, 0, 0); }
};

class CXTPFlowGraphNode;

class CXTPFlowGraphElement {
 public:
  virtual ~CXTPFlowGraphElement() = default;
  virtual CXTPFlowGraphNode* AsNode() { return nullptr; }
};

class CXTPFlowGraphNode : public CXTPFlowGraphElement {
 public:
  CXTPFlowGraphNode* AsNode() override { return this; }
  wxString caption;
  wxPoint location;
  wxSize size{80, 40};
  long colour = -1;     // 0x00BBGGRR, or -1 for the paint manager's colour
  void* tag = nullptr;  // the owner's; never freed here
  int connectionPoints = 0;
  wxRect Rect() const { return wxRect(location, size); }
};

class CXTPFlowGraphConnection : public CXTPFlowGraphElement {
 public:
  CXTPFlowGraphNode* from = nullptr;
  CXTPFlowGraphNode* to = nullptr;
};

// The window class other windows and programs know a flow graph by.
constexpr const wchar_t* kFlowGraphClass = L"XTPFlowGraph";

class CXTPFlowGraphControl : public wxScrolledCanvas {
 public:
  CXTPFlowGraphControl(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize);
  ~CXTPFlowGraphControl() override;

  // The manager stays the control's.
  void SetPaintManager(std::unique_ptr<CXTPFlowGraphPaintManager> manager);
  CXTPFlowGraphPaintManager* GetPaintManager() const { return paintManager_.get(); }

  // Nodes in page order (the last is drawn on top).
  CXTPFlowGraphNode* AddNode(const wxString& caption, const wxPoint& location, long colour, void* tag);
  // Removes the node, its connections and its selection.
  void RemoveNode(CXTPFlowGraphNode* node);
  void RemoveAllNodes();
  const std::vector<std::unique_ptr<CXTPFlowGraphNode>>& GetNodes() const { return nodes_; }
  void BringToTop(CXTPFlowGraphNode* node);

  CXTPFlowGraphConnection* AddConnection(CXTPFlowGraphNode* from, CXTPFlowGraphNode* to);
  void RemoveConnection(CXTPFlowGraphConnection* connection);
  void RemoveAllConnections();
  const std::vector<std::unique_ptr<CXTPFlowGraphConnection>>& GetConnections() const { return connections_; }

  // The selection in the order it was made; the last element is the latest.
  const std::vector<CXTPFlowGraphElement*>& GetSelection() const { return selection_; }
  bool IsSelected(const CXTPFlowGraphElement* element) const;
  // Adds the element (or moves it to the end when it is selected already).
  void Select(CXTPFlowGraphElement* element);
  void Unselect(CXTPFlowGraphElement* element);
  void ClearSelection();

  // The topmost node at the point (client coordinates), else a connection within 4 pixels.
  CXTPFlowGraphElement* HitTest(const wxPoint& clientPoint) const;
  // Recomputes the scrolled area from the nodes and repaints.
  void UpdateLayout();

 protected:
  // Reached after the control's own handling; points in client coordinates.
  virtual void OnGraphClick(const wxPoint&) {}
  virtual void OnGraphRightClick(const wxPoint&) {}
  virtual void OnGraphDoubleClick(const wxPoint&) {}
  // The selected nodes were dragged and the button released.
  virtual void OnGraphDragEnd() {}
  virtual void OnGraphDeleteKey() {}

 private:
  wxPoint ToGraph(const wxPoint& client) const;
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnDoubleClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void EndMouseAction(bool released);
  void MoveSelectedNodes(const wxPoint& delta);

  enum class MouseAction { None, Pressed, Dragging, RubberBand };
  std::unique_ptr<CXTPFlowGraphPaintManager> paintManager_;
  std::vector<std::unique_ptr<CXTPFlowGraphNode>> nodes_;
  std::vector<std::unique_ptr<CXTPFlowGraphConnection>> connections_;
  std::vector<CXTPFlowGraphElement*> selection_;
  MouseAction mouseAction_ = MouseAction::None;
  wxPoint pressPoint_, lastPoint_;  // graph coordinates
};
