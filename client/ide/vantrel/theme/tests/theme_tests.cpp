// The themes' colours as painted: the toolbar's texts, flow-graph nodes by their colour and
// selection, and the hint on a graph without nodes.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/ide/vantrel/theme/dockingpanetheme.h"
#include "client/ide/vantrel/theme/flowgraphtheme.h"
#include "client/ide/vantrel/theme/toolbartheme.h"
#include "platform/ui/app.h"
#include "platform/ui/fittedtext.h"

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

// A pane caption drawn active and inactive into a bitmap: its pixels.
wxImage Caption(const wxString& title, int width, bool active, const wxBitmap& icon) {
  CKORVELDockingPaneTheme theme(wxColour(0, 128, 238));
  wxBitmap canvas(width, 22, 24);
  wxMemoryDC dc(canvas);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxAuiPaneInfo pane;
  pane.Caption(title).CloseButton(false).Icon(icon);
  pane.state = active ? wxAuiPaneInfo::optionActive : 0;
  theme.DrawCaption(dc, nullptr, title, wxRect(0, 0, width, 22), pane);
  dc.SelectObject(wxNullBitmap);
  return canvas.ConvertToImage();
}

int Count(const wxImage& image, int x0, int x1, unsigned char r, unsigned char g, unsigned char b) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = x0; x < x1 && x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) ++n;
  return n;
}

int Dark(const wxImage& image, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = x0; x < x1 && x < image.GetWidth(); ++x)
      if (image.GetRed(x, y) < 60 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60) ++n;
  return n;
}

TEST(DockingPaneTheme, ActiveAndInactiveCaptionsAlikeGreyWithBlackTitleAndIcon) {
  ASSERT_TRUE(UiEnsureApp());
  wxImage red(16, 16);
  red.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
  const wxBitmap icon(red);
  const wxImage active = Caption(L"Case", 200, true, icon), inactive = Caption(L"Case", 200, false, icon);
  ASSERT_TRUE(active.IsOk());
  EXPECT_EQ(0, memcmp(active.GetData(), inactive.GetData(), 200 * 22 * 3));
  EXPECT_EQ("#F0F0F0", wxColour(active.GetRed(190, 2), active.GetGreen(190, 2), active.GetBlue(190, 2))
                           .GetAsString(wxC2S_HTML_SYNTAX)
                           .ToStdString());
  EXPECT_EQ(16 * 16, Count(active, 0, 24, 255, 0, 0));  // the icon at the start
  EXPECT_GT(Dark(active, 24, 200), 5);                  // black title pixels after it
  EXPECT_EQ(0, Count(active, 0, 200, 255, 255, 255));   // no white: flat grey all over

  // Narrower than the icon: no icon.
  EXPECT_EQ(0, Count(Caption(L"Case", 18, true, icon), 0, 18, 255, 0, 0));

  // A long title is cut and ends in an ellipsis; a short one stays whole.
  wxBitmap canvas(10, 10, 24);
  wxMemoryDC dc(canvas);
  dc.SetFont(*wxNORMAL_FONT);
  const wxString longTitle(L"A very long pane title that cannot fit into a narrow caption at all");
  const wxString fitted = FitText(dc, longTitle, 120);
  EXPECT_TRUE(fitted.EndsWith(L"…")) << fitted;
  EXPECT_LE(dc.GetTextExtent(fitted).x, 120);
  EXPECT_EQ(L"Case", FitText(dc, L"Case", 120));
}

// Long names on nodes, an English and a 60-character Chinese one, with arrows into and out
// of them: every caption pixel stays inside its node and no arrow pixel enters one.
TEST(FlowGraphTheme, CaptionsStayInsideTheirNodesAndArrowsStopAtTheBorder) {
  ASSERT_TRUE(UiEnsureApp());
  CXTPFlowGraphModuleTheme theme;
  wxBitmap canvas(700, 160, 24);
  wxMemoryDC dc(canvas);
  const wxRect all(0, 0, 700, 160);
  theme.DrawGraphBackground(dc, all, true);
  wxString chinese;
  for (int i = 0; i < 60; ++i) chinese += wxUniChar(0x767B + i % 20);  // 60 characters
  const wxRect first(40, 50, 120, 60), second(290, 50, 120, 60), third(540, 50, 120, 60);
  theme.DrawConnection(dc, first, second, false);
  theme.DrawConnection(dc, second, third, false);
  const SFlowNodePaint nodes[] = {
      {first, L"Log in to the demo shop with the first user of the data sheet", wxColour(), false, wxBitmap()},
      {second, chinese, wxColour(), false, wxBitmap()},
      {third, L"Pay", wxColour(), false, wxBitmap()}};
  for (const SFlowNodePaint& node : nodes) theme.DrawNode(dc, node, all);
  dc.SelectObject(wxNullBitmap);
  canvas.SaveFile(wxString::FromUTF8(VL_BINARY_DIR "/screenshots/flowgraph-long-names.png"), wxBITMAP_TYPE_PNG);
  const wxImage image = canvas.ConvertToImage();
  int textInside = 0, textOutside = 0, arrowInside = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      // A node is painted one pixel wider on each side.
      const bool inNode = wxRect(first).Inflate(1, 0).Contains(x, y) || wxRect(second).Inflate(1, 0).Contains(x, y) ||
                          wxRect(third).Inflate(1, 0).Contains(x, y);
      const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
      // Caption pixels: light, and no redder than blue (the arrows' pale edges are); the
      // node's fill has no red at all.
      const bool caption = r > 120 && g > 120 && b >= r && !(r == 255 && g == 255 && b == 255);
      const bool arrow = r > 200 && g < 60 && b < 60;
      if (inNode && caption) ++textInside;
      if (!inNode && caption) ++textOutside;
      if (inNode && arrow && wxRect(first).Deflate(1).Union(wxRect(second).Deflate(1)).Contains(x, y)) ++arrowInside;
    }
  EXPECT_GT(textInside, 50);
  EXPECT_EQ(0, textOutside);
  EXPECT_EQ(0, arrowInside);

  // The lines: two at most, each within the width, the last cut with "…".
  wxBitmap probe(10, 10, 24);
  wxMemoryDC measure(probe);
  measure.SetFont(*wxNORMAL_FONT);
  for (const wxString& name : {wxString(L"Log in to the demo shop with the first user of the data sheet"), chinese}) {
    const std::vector<wxString> lines = FitTextLines(measure, name, 110, 2);
    ASSERT_EQ(2u, lines.size()) << name;
    for (const wxString& line : lines) EXPECT_LE(measure.GetTextExtent(line).x, 110) << line;
    EXPECT_TRUE(lines[1].EndsWith(L"…")) << lines[1];
  }
  EXPECT_EQ(std::vector<wxString>{L"Pay"}, FitTextLines(measure, L"Pay", 110, 2));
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
