#pragma once
// CXTPFlowGraphModuleTheme: how a test flow's graph paints its module nodes (filled
// rectangles with a white caption) and the hint on a graph without nodes. The flow-graph
// control calls it with its device context.
#include <wx/font.h>

#include "platform/ui/flowgraph.h"

class CXTPFlowGraphModuleTheme : public CXTPFlowGraphPaintManager {
 public:
  CXTPFlowGraphModuleTheme();
  // Skips a node outside `visible`.
  void DrawNode(wxDC& dc, const SFlowNodePaint& node, const wxRect& visible) const override;
  // The background, and the drop hint when the page has no nodes.
  void DrawGraphBackground(wxDC& dc, const wxRect& area, bool hasNodes) const override;

  wxColour NodeFillColour() const override { return wxColour(0, 128, 238); }
  wxColour SelectionColour() const override { return wxColour(67, 71, 141); }
  wxColour ConnectionColour() const override { return wxColour(255, 0, 0); }
  static const wchar_t* HintText() { return L"请将录制好的模块文件拖放至此处"; }

 private:
  wxFont m_captionFont;
};
