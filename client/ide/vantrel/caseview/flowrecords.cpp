#include "client/ide/vantrel/caseview/flowrecords.h"

#include <algorithm>

namespace {
std::unique_ptr<TestFlowList> g_flowClipboard;
std::unique_ptr<FlowNodeList> g_nodeClipboard;
}  // namespace

void SortNodeCopies(std::vector<std::unique_ptr<FlowNodeInfo>>* nodes) {
  std::stable_sort(nodes->begin(), nodes->end(), [](const auto& a, const auto& b) { return a->x < b->x; });
}

TestFlowList* GetFlowClipboard() {
  if (!g_flowClipboard) g_flowClipboard = std::make_unique<TestFlowList>();
  return g_flowClipboard.get();
}

FlowNodeList* GetNodeClipboard() {
  if (!g_nodeClipboard) g_nodeClipboard = std::make_unique<FlowNodeList>();
  return g_nodeClipboard.get();
}

void FreeFlowClipboards() {
  g_flowClipboard.reset();
  g_nodeClipboard.reset();
}
