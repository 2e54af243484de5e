#include "client/ide/vantrel/theme/flowgraphtheme.h"

#include <wx/dc.h>

#include <algorithm>

#include "platform/ui/fittedtext.h"

namespace {
const int kCaptionHeight = 20;
const int kTextMargin = 3;  // between a caption and its node's sides

// Made once: a font of a pixel height is found by measuring, and every flow graph has a theme.
const wxFont& CaptionFont() {
  static const wxFont* font = [] {
    wxFont made = wxFontInfo(wxSize(0, 16)).FaceName(L"微软雅黑").Light();
    if (!made.IsOk()) made = wxFontInfo(wxSize(0, 16)).Light();
    return new wxFont(made);
  }();
  return *font;
}
}  // namespace

CXTPFlowGraphModuleTheme::CXTPFlowGraphModuleTheme() : m_captionFont(CaptionFont()) {}

void CXTPFlowGraphModuleTheme::DrawNode(wxDC& dc, const SFlowNodePaint& node, const wxRect& visible) const {
  wxRect rect = node.rect;
  rect.Inflate(1, 0);  // one pixel wider on each side
  if (!rect.Intersects(visible)) return;
  wxColour fill = node.selected ? SelectionColour() : node.colour.IsOk() ? node.colour : NodeFillColour();
  dc.SetBrush(wxBrush(fill));
  dc.SetPen(wxPen(fill.ChangeLightness(70), 1));
  dc.DrawRectangle(rect);
  dc.SetFont(m_captionFont);
  dc.SetTextForeground(*wxWHITE);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The caption stays inside the node: two lines at most, the second cut with "…".
  wxRect text = rect.Deflate(kTextMargin, 1);
  int align = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
  if (node.image.IsOk()) {
    const int width = node.image.GetLogicalWidth(), height = node.image.GetLogicalHeight();
    dc.DrawBitmap(node.image, rect.x + 1 + 3, rect.y + 1 + (kCaptionHeight - height) / 2, true);
    text = wxRect(rect.x + 1 + width + 5, rect.y + 1, rect.GetRight() - (rect.x + width + 6) - kTextMargin,
                  kCaptionHeight);
    align = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL;
  }
  if (text.width <= 0 || text.height <= 0) return;
  const int lines = std::max(1, std::min(2, text.height / std::max(1, dc.GetCharHeight())));
  wxString shown;
  for (const wxString& line : FitTextLines(dc, node.caption, text.width, lines))
    shown += (shown.empty() ? L"" : L"\n") + line;
  wxDCClipper clip(dc, text);
  dc.DrawLabel(shown, text, align);
}

void CXTPFlowGraphModuleTheme::DrawGraphBackground(wxDC& dc, const wxRect& area, bool hasNodes) const {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(area);
  if (hasNodes) return;
  wxRect hint(100, 20, 400, 40);
  dc.SetPen(wxPen(wxColour(245, 245, 245), 1));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(hint);
  dc.SetFont(m_captionFont);
  dc.SetTextForeground(wxColour(102, 102, 102));
  dc.DrawLabel(HintText(), hint, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
}
