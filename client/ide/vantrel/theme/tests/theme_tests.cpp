// The themes' colours as painted: the toolbar's texts, flow-graph nodes by their colour and
// selection, and the hint on a graph without nodes.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>

#include "client/ide/vantrel/theme/flowgraphtheme.h"
#include "client/ide/vantrel/theme/toolbartheme.h"
#include "platform/ui/app.h"

namespace {

std::string At(const wxBitmap& bitmap, int x, int y) {
  wxImage image = bitmap.ConvertToImage();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))
      .GetAsString(wxC2S_HTML_SYNTAX)
      .ToStdString();
}

TEST(FlowGraphTheme, NodesFilledByColourOrSelectionAndTheHintOnlyWithoutNodes) {
  ASSERT_TRUE(UiEnsureApp());
  CXTPFlowGraphModuleTheme theme;
  wxBitmap canvas(600, 200, 24);
  wxMemoryDC dc(canvas);
  const wxRect all(0, 0, 600, 200);
  theme.DrawGraphBackground(dc, all, false);
  SFlowNodePaint plain{wxRect(20, 100, 120, 60), L"登录", wxColour(), false, wxBitmap()};
  SFlowNodePaint own{wxRect(200, 100, 120, 60), L"Search", wxColour(0, 200, 0), false, wxBitmap()};
  SFlowNodePaint selected{wxRect(400, 100, 120, 60), L"Pay", wxColour(0, 200, 0), true, wxBitmap()};
  SFlowNodePaint hidden{wxRect(700, 100, 50, 50), L"out of sight", wxColour(), false, wxBitmap()};
  for (const SFlowNodePaint* node : {&plain, &own, &selected, &hidden}) theme.DrawNode(dc, *node, all);
  dc.SelectObject(wxNullBitmap);

  EXPECT_EQ("#F5F5F5", At(canvas, 100, 40));  // the hint's frame
  EXPECT_EQ("#0080EE", At(canvas, 25, 105));  // no colour of its own
  EXPECT_EQ("#00C800", At(canvas, 205, 105));
  EXPECT_EQ("#43478D", At(canvas, 405, 105));  // selected

  wxBitmap withNodes(600, 200, 24);
  wxMemoryDC second(withNodes);
  theme.DrawGraphBackground(second, all, true);
  second.SelectObject(wxNullBitmap);
  EXPECT_EQ("#FFFFFF", At(withNodes, 100, 40));
}

TEST(ToolBarTheme, TextColoursAndTheLargeClassBorders) {
  EXPECT_EQ(wxColour(255, 254, 249), CToolBarTheme::TextColour(true, false));
  EXPECT_EQ(wxColour(255, 223, 127), CToolBarTheme::TextColour(true, true));
  EXPECT_EQ(wxColour(177, 177, 177), CToolBarTheme::TextColour(false, true));
  ASSERT_TRUE(UiEnsureApp());
  const wxColour blue(0, 123, 237);
  EXPECT_EQ(20, CToolBarTheme(115, blue, blue, blue, blue).VerticalBorder());
  CToolBarTheme medium(116, blue, blue, blue, blue);
  EXPECT_EQ(5, medium.VerticalBorder());
  EXPECT_EQ(6, medium.GetElementSize(wxAUI_TBART_SEPARATOR_SIZE));
  EXPECT_EQ(42, CToolBarTheme(115, blue, blue, blue, blue).GetElementSize(wxAUI_TBART_SEPARATOR_SIZE));
}

}  // namespace
