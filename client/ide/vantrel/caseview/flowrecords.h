#pragma once
// The records through which the case view, its flow panes and the module tree's drop exchange
// flows, nodes and data-table columns, and the process-wide flow and node clipboards. Texts
// are as the service sends them (ids are decimal texts). GUI thread only.
#include <memory>
#include <string>
#include <vector>

class CCaseFlow;

// The colour of a new node (0x00BBGGRR).
constexpr int kDefaultNodeColor = 0xee8000;

// One node of a flow graph. x and y are the graph's client coordinates, or screen
// coordinates while the entry travels to CCaseFlow::AddNodeAtScreenPoint.
struct FlowNodeInfo {
  std::wstring id;  // empty until the service made the node
  std::wstring module_id;
  std::wstring name;  // the node's caption; empty when the module is gone
  int x = 0;
  int y = 0;
  int color = kDefaultNodeColor;
  CCaseFlow* owner = nullptr;  // the pane whose graph holds the node; null in copies
};

// One test flow of the open case, owned by the case view.
struct TestFlowInfo {
  std::wstring id;
  std::wstring name;
  std::wstring project_id;
  float position = 0;
};

// One column of a flow's data table.
struct KeyValueItem {
  std::wstring key;
  std::wstring value;
};

// Copies ordered for pasting: by x, ties in the order they were taken.
void SortNodeCopies(std::vector<std::unique_ptr<FlowNodeInfo>>* nodes);

// The flow clipboard: the last copied test flow.
struct TestFlowList {
  std::vector<KeyValueItem> dataTable;
  std::vector<std::unique_ptr<FlowNodeInfo>> nodes;
  void Clear() {
    dataTable.clear();
    nodes.clear();
  }
  void SortNodes() { SortNodeCopies(&nodes); }
  bool HasContent() const { return !dataTable.empty() || !nodes.empty(); }
};

// The node clipboard: the last copied nodes.
struct FlowNodeList {
  std::vector<std::unique_ptr<FlowNodeInfo>> nodes;
  void Clear() { nodes.clear(); }
  void Sort() { SortNodeCopies(&nodes); }
};

TestFlowList* GetFlowClipboard();
FlowNodeList* GetNodeClipboard();
// Shut-down: frees both clipboards.
void FreeFlowClipboards();
