// The kit's flow-graph and grid controls: hit testing, the ordered selection, a real drag,
// the fixed header row, pasting into the value row and the modified flags.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/flowgraph.h"
#include "platform/ui/gridctrl.h"
#include "platform/ui/tests/uitest.h"

namespace {

class CRecordingGraph : public CXTPFlowGraphControl {
 public:
  using CXTPFlowGraphControl::CXTPFlowGraphControl;
  int drags = 0, deletes = 0;

 protected:
  void OnGraphDragEnd() override { ++drags; }
  void OnGraphDeleteKey() override { ++deletes; }
};

class FlowGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // real pointer input; ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    m_frame = new wxFrame(nullptr, wxID_ANY, L"graph", wxPoint(0, 0), wxSize(800, 400));
    m_frame->Show();
  }
  void TearDown() override {
    m_frame->Destroy();
    UiTestPump(20);
  }
  wxFrame* m_frame = nullptr;
};

TEST_F(FlowGraphTest, HitTestsTheTopmostNodeThenConnectionsWithinFourPixels) {
  CXTPFlowGraphControl graph(m_frame, 100);
  CXTPFlowGraphNode* a = graph.AddNode(L"a", wxPoint(10, 10), -1, nullptr);
  CXTPFlowGraphNode* b = graph.AddNode(L"b", wxPoint(50, 20), 0x0000FF, nullptr);
  CXTPFlowGraphNode* c = graph.AddNode(L"c", wxPoint(300, 10), -1, nullptr);
  CXTPFlowGraphConnection* ac = graph.AddConnection(a, c);
  EXPECT_EQ(b, graph.HitTest(wxPoint(60, 30)));  // b lies over a
  graph.BringToTop(a);
  EXPECT_EQ(a, graph.HitTest(wxPoint(60, 30)));
  // a's right edge is x 89, c's left edge x 300, both at y 30.
  EXPECT_EQ(ac, graph.HitTest(wxPoint(200, 34)));
  EXPECT_EQ(nullptr, graph.HitTest(wxPoint(200, 35)));

  graph.Select(c);
  graph.Select(ac);
  graph.Select(c);  // again: now the latest
  ASSERT_EQ(2u, graph.GetSelection().size());
  EXPECT_EQ(c, graph.GetSelection().back());
  graph.RemoveNode(c);  // with its connection and selection
  EXPECT_TRUE(graph.GetConnections().empty());
  EXPECT_TRUE(graph.GetSelection().empty());
  EXPECT_EQ(2u, graph.GetNodes().size());
}

TEST_F(FlowGraphTest, DraggingSelectedNodesMovesThemAndEndsOnce) {
  auto* graph = new CRecordingGraph(m_frame, 100, wxPoint(0, 0), wxSize(780, 360));
  CXTPFlowGraphNode* a = graph->AddNode(L"a", wxPoint(100, 100), -1, nullptr);
  CXTPFlowGraphNode* b = graph->AddNode(L"b", wxPoint(300, 100), -1, nullptr);
  graph->UpdateLayout();
  UiTestPump(100);
  wxUIActionSimulator input;
  // A press and release without moving is a click, not a drag.
  input.MouseMove(graph->ClientToScreen(wxPoint(140, 120)));
  UiTestPump(30);
  input.MouseClick();
  UiTestPump(50);
  EXPECT_EQ(0, graph->drags);
  ASSERT_EQ(1u, graph->GetSelection().size());
  EXPECT_EQ(a, graph->GetSelection()[0]);
  // Rubber band around both, then both dragged 100 pixels down.
  input.MouseMove(graph->ClientToScreen(wxPoint(50, 50)));
  UiTestPump(30);
  input.MouseDown();
  for (int x = 60; x <= 420; x += 60) {
    input.MouseMove(graph->ClientToScreen(wxPoint(x, 180)));
    UiTestPump(15);
  }
  input.MouseUp();
  UiTestPump(50);
  EXPECT_EQ(2u, graph->GetSelection().size());
  input.MouseMove(graph->ClientToScreen(wxPoint(340, 120)));
  UiTestPump(30);
  input.MouseDown();
  for (int y = 130; y <= 220; y += 15) {
    input.MouseMove(graph->ClientToScreen(wxPoint(340, y)));
    UiTestPump(15);
  }
  input.MouseUp();
  UiTestPump(50);
  EXPECT_EQ(1, graph->drags);
  EXPECT_EQ(200, a->location.y);
  EXPECT_EQ(200, b->location.y);
  input.Char(WXK_DELETE);
  UiTestPump(50);
  EXPECT_EQ(1, graph->deletes);
}

TEST_F(FlowGraphTest, GridHeaderIsFixedAndPastesFillTheValueRow) {
  auto* grid = new CGridCtrl(m_frame, 18226);
  std::vector<std::pair<int, int>> edits;
  grid->SetEndEditHandler([&](int row, int col) { edits.push_back({row, col}); });
  grid->SetGridSize(2, 3);
  for (int col = 0; col < 3; ++col) grid->SetItemText(0, col, wxString(wxUniChar('A' + col)));
  EXPECT_TRUE(grid->IsReadOnly(0, 1));
  EXPECT_FALSE(grid->IsReadOnly(1, 1));

  grid->SetGridCursor(1, 1);
  grid->PasteText(L"x\ty\tdropped\r\nsecond line");
  EXPECT_EQ(L"", grid->GetItemText(1, 0));
  EXPECT_EQ(L"x", grid->GetItemText(1, 1));
  EXPECT_EQ(L"y", grid->GetItemText(1, 2));
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}), edits);
  grid->PasteText(L"x");  // unchanged: no edit
  EXPECT_EQ(2u, edits.size());
  EXPECT_TRUE(grid->GetModified());
  EXPECT_TRUE(grid->GetModified(1, 2));

  // Flags follow their columns.
  EXPECT_EQ(0, grid->InsertColumn(L"New", 0));
  EXPECT_TRUE(grid->GetModified(1, 3));
  EXPECT_FALSE(grid->GetModified(1, 0));
  grid->DeleteColumn(2);
  EXPECT_TRUE(grid->GetModified(1, 2));
  EXPECT_EQ(L"y", grid->GetItemText(1, 2));
  EXPECT_TRUE(grid->IsReadOnly(0, 0));

  grid->SelectAllCells();
  EXPECT_EQ(L"New\tA\tC\r\n\t\ty", grid->CopyText());
}

TEST_F(FlowGraphTest, LargeGraphsScrollAndHugePastesStopAtTheLastColumn) {
  auto* graph = new CXTPFlowGraphControl(m_frame, 100, wxPoint(0, 0), wxSize(780, 100));
  for (int i = 0; i < 300; ++i) graph->AddNode(wxString(wxUniChar('n')), wxPoint(10 + 100 * i, 10), -1, nullptr);
  graph->UpdateLayout();
  EXPECT_EQ(10 + 100 * 299 + 80 + 20, graph->GetVirtualSize().x);

  auto* grid = new CGridCtrl(m_frame, 18226);
  grid->SetGridSize(2, 500);
  int edits = 0;
  grid->SetEndEditHandler([&](int, int) { ++edits; });
  grid->SetGridCursor(1, 0);
  std::wstring huge;
  for (int i = 0; huge.size() < 10 * 1024 * 1024; ++i) huge += L"value " + std::to_wstring(i) + L"\t";
  grid->PasteText(huge);
  EXPECT_EQ(500, edits);
  EXPECT_EQ(L"value 499", grid->GetItemText(1, 499));
}

}  // namespace
