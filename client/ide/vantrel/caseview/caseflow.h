#pragma once
// CCaseFlow: one test flow of an open case, a strip of the case view: the check box with the
// flow's name, the flow graph of its module nodes played left to right, and under the graph
// the flow's data table. Every change goes to the service at once. The flow's commands are
// spread over caseflow.cpp (window, loading), flownodes.cpp (node editing), flowdatatable.cpp
// (the data table), flowcommands.cpp (the whole flow) and flowrun.cpp (runs from a node).
#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ide/vantrel/caseview/flowrecords.h"
#include "client/ide/vantrel/stepdialogs/paramnamedlg.h"

class CCaseView;
class CCheckBtn;
class CCaseFlowGraphControl;
class CGridCtrl;
class CXTPFlowGraphNode;
struct SFlowContents;

class CCaseFlow : public wxWindow, public IColumnNameOwner {
 public:
  // Commands of the flow and node menus and the edit commands.
  enum : int {
    kCheckId = 1001,
    kGraphId = 100,
    kGridId = 18226,
    kDeleteFlow = 18210,
    kCopyFlow = 33131,
    kRenameFlow = 33147,
    kFlowUp = 33149,
    kFlowDown = 33150,
    kSelectAll = 33135,
    kRunNode = 18214,
    kRunToEnd = 18215,
    kColorDefault = 33141,
    kColorRed = 18223,
    kColorYellow = 18224,
    kColorGreen = 18225,
    kGoToModule = 33129,
    kCopyNodes = 18228,
    kPasteNodes = 18227,
    kDeleteNodes = 18229,
    kCut = 18219,
    kCopy = 18220,
    kPaste = 18221,
    kSelectAllCells = 10938,
    kInsertColumn = 32935,
    kDeleteColumn = 18222,
  };
  static constexpr int kPaneHeight = 160;
  static constexpr int kPaneWidth = 6000;

  // Made whole (check box and the flow's contents from `read`, by default read now) or not at
  // all: check IsCreated. Made hidden; the view shows it. The grid and the graph are built
  // from those contents when the pane is first shown or either is asked for, so the flows of
  // a long case that the view never reaches cost no windows.
  CCaseFlow(CCaseView* view, TestFlowInfo* flow, const std::function<SFlowContents()>& read = nullptr);
  ~CCaseFlow() override;
  bool IsCreated() const { return m_created; }
  bool Show(bool show = true) override;

  TestFlowInfo* GetFlow() const { return m_flow; }
  bool IsChecked() const;
  void SetChecked(bool checked);
  void ClearSelection();
  // Built on first use.
  CCaseFlowGraphControl* GetGraph() const;
  CGridCtrl* GetGrid() const;
  CCheckBtn* GetCheckButton() const { return m_check; }

  // Commands as their menu items run them.
  void ExecuteCommand(int id);

  // Data table.
  bool HasColumnName(const std::wstring& name) const override;
  // Stores the values not stored yet; false (after its log line) when one was refused.
  bool SaveDataTable();
  // The table as the grid shows it, left to right.
  std::vector<KeyValueItem> GetDataTable() const;
  bool IsDataTableLoaded() const { return m_tableLoaded; }
  // Message 1270: shows the value under every column of that name, not stored yet.
  void SetColumnValue(const std::wstring& name, const std::wstring& value);
  // Message 1273: marks the value cells of that name.
  void MarkColumnValue(const std::wstring& name);
  void RenameColumn(int col);
  void OnValueEdited(int row, int col);

  // Nodes. The entry is the caller's to free.
  // The pane whose flow graph (window class "XTPFlowGraph") lies at the screen point.
  static CCaseFlow* PaneOfGraphAt(const wxPoint& screenPoint);
  // Message 1268: a module dropped at a screen point, on whichever graph lies there (this
  // pane's or another's); the new node's width, or -1.
  static int AddNodeAtScreenPoint(const FlowNodeInfo& entry);
  // Message 1276: a node at a graph point; true when it was made.
  bool AddNodeAtGraphPoint(const FlowNodeInfo& entry);
  // Lays the nodes out in one row from (10, 10), ordered by x then page order, and joins
  // each to the next.
  void ArrangeNodes();
  // Message 1272: stores every node's place and colour, then arranges.
  void StoreAllNodes();
  void SetSelectedNodeColor(int color);
  void DeleteSelection();
  void CopySelectedNodes();
  void PasteNodes();
  void GoToModule();
  static FlowNodeInfo* EntryOf(const CXTPFlowGraphNode* node);
  // A clipboard copy: the entry's module, name and the node's colour and place; null without entry.
  static std::unique_ptr<FlowNodeInfo> CopyOfNode(const CXTPFlowGraphNode* node);
  // The graph's selection was taken by a click, a menu or a drag.
  void OnGraphSelected();
  void ShowNodeMenu(const wxPoint& clientPoint);
  void OnNodeDoubleClick(const wxPoint& clientPoint);

  // Whole flow.
  void DeleteFlow();
  void CopyFlow();
  void RenameFlow();

  // Runs from the node under the context point.
  void RunNode(bool toTheEnd);
  // The run request texts; empty (after a box saying why) when nothing may run.
  std::wstring BuildSeparateRunJson(const std::wstring& nodeId);
  std::wstring BuildRunToEndJson(const std::wstring& nodeId);
  // The node whose menu was opened last (screen point of the right click).
  void SetContextPoint(const wxPoint& screenPoint) { m_contextPoint = screenPoint; }

 private:
  // The grid and the graph filled from the contents held since the pane was made; once.
  void BuildChildren();
  void LayoutChildren();
  void LoadNodes(const SFlowContents& contents);
  void SetUpGrid();
  void FillDataTable(const SFlowContents& contents);
  CXTPFlowGraphNode* MakeNode(const FlowNodeInfo& entry, const wxString& caption, long colour);
  void ShowFlowMenu();
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnMenu(wxCommandEvent& event);
  bool GridHasFocus() const;
  std::wstring UniqueColumnName() const;
  void InsertColumn();
  void DeleteColumn();
  // Nodes and data as the service has them now, after a command stopped half way.
  void Reload();

  CCaseView* m_view;
  TestFlowInfo* m_flow;
  wxPoint m_contextPoint;
  CCheckBtn* m_check = nullptr;
  CCaseFlowGraphControl* m_graph = nullptr;
  CGridCtrl* m_grid = nullptr;
  std::unique_ptr<SFlowContents> m_contents;  // until the grid and the graph are built
  bool m_created = false;
  bool m_tableLoaded = false;
};
