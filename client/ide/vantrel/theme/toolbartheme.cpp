#include "client/ide/vantrel/theme/toolbartheme.h"

#include <wx/aui/framemanager.h>
#include <wx/dc.h>

namespace {

wxColour Blend(const wxColour& from, const wxColour& to, double share) {
  auto mix = [share](int a, int b) { return static_cast<unsigned char>(a + (b - a) * share + 0.5); };
  return wxColour(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()), mix(from.Blue(), to.Blue()));
}

}  // namespace

CToolBarTheme::CToolBarTheme(int sizeClass, const wxColour& colour1, const wxColour& colour2, const wxColour& colour3,
                             const wxColour& colour4)
    : m_sizeClass(sizeClass), m_colours{colour1, colour2, colour3, colour4} {
  SetElementSize(wxAUI_TBART_SEPARATOR_SIZE, sizeClass == 115 ? 42 : 6);
  SetElementSize(wxAUI_TBART_OVERFLOW_SIZE, 13);
  wxFont font = GetFont();
  font.SetPointSize(sizeClass == 115 ? 10 : 9);
  SetFont(font);
}

wxAuiToolBarArt* CToolBarTheme::Clone() {
  auto* copy = new CToolBarTheme(m_sizeClass, m_colours[0], m_colours[1], m_colours[2], m_colours[3]);
  copy->SetCaption(m_caption);
  return copy;
}

wxColour CToolBarTheme::TextColour(bool enabled, bool hot) {
  if (!enabled) return wxColour(177, 177, 177);
  return hot ? wxColour(255, 223, 127) : wxColour(255, 254, 249);
}

void CToolBarTheme::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) {
  dc.GradientFillLinear(rect, m_colours[0], m_colours[1], wxSOUTH);
  for (int y = rect.y + 1; y < rect.GetBottom(); y += 3) {
    double share = rect.height > 1 ? static_cast<double>(y - rect.y) / (rect.height - 1) : 0;
    dc.SetPen(wxPen(Blend(m_colours[2], m_colours[3], share)));
    dc.DrawLine(rect.x, y, rect.GetRight() + 1, y);
  }
  if (!m_caption.empty()) {
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxColour(255, 215, 0));
    dc.DrawText(m_caption, rect.GetRight() - 200, rect.GetBottom() - 25);
  }
}

void CToolBarTheme::DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) { DrawBackground(dc, wnd, rect); }

void CToolBarTheme::DrawSeparator(wxDC&, wxWindow*, const wxRect&) {}  // a gap only

wxSize CToolBarTheme::GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) {
  wxSize picture = item.GetBitmapBundle().IsOk() ? item.GetBitmapBundle().GetPreferredLogicalSizeFor(wnd) : wxSize();
  dc.SetFont(GetFont());
  wxSize text = dc.GetTextExtent(item.GetLabel());
  return wxSize(std::max(picture.x + 7, text.x + 10), picture.y + text.y + 10);
}

void CToolBarTheme::DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) {
  const int state = item.GetState();
  const bool hot = (state & (wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED)) != 0;
  const bool enabled = (state & wxAUI_BUTTON_STATE_DISABLED) == 0;
  // Pictures for this bar's window (the item's own window is null for plain tools).
  const wxBitmapBundle& chosen = !enabled ? item.GetDisabledBitmapBundle()
                                 : hot    ? item.GetHoverBitmapBundle()
                                          : item.GetBitmapBundle();
  wxBitmap picture = (chosen.IsOk() ? chosen : item.GetBitmapBundle()).GetBitmapFor(wnd);
  int top = rect.y + 3;
  if (picture.IsOk()) {
    dc.DrawBitmap(picture, rect.x + (rect.width - picture.GetLogicalWidth()) / 2, top, true);
    top += picture.GetLogicalHeight();
  }
  dc.SetFont(GetFont());
  dc.SetTextForeground(TextColour(enabled, hot));
  wxSize text = dc.GetTextExtent(item.GetLabel());
  dc.DrawText(item.GetLabel(), rect.x + (rect.width - text.x) / 2, top + 3);
}

void CToolBarTheme::DrawOverflowButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, int state) {
  auto* bar = wxDynamicCast(wnd, wxAuiToolBar);
  bool hidden = false;
  for (size_t i = 0; bar && i < bar->GetToolCount(); ++i)
    hidden = hidden || !bar->GetToolFitsByIndex(static_cast<int>(i));
  const bool vertical = bar && (bar->GetWindowStyleFlag() & wxAUI_TB_VERTICAL);
  // The button's rectangle: 11 pixels across, 2 from the bar's end and from its sides.
  const int left = vertical ? rect.x + 2 : rect.x, right = vertical ? rect.GetRight() - 1 : rect.x + 11;
  const int top = vertical ? rect.y : rect.y + 2, bottom = vertical ? rect.y + 11 : rect.GetBottom() - 1;
  const wxColour colour = TextColour(true, (state & (wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED)) != 0);
  dc.SetPen(wxPen(colour));
  dc.SetBrush(wxBrush(colour));
  if (vertical) {
    const wxPoint triangle[] = {{left + 6, top + 3}, {left + 6, top + 7}, {left + 4, top + 5}};
    dc.DrawPolygon(3, triangle);
  } else {
    const int x = (left + right) / 2;
    const wxPoint triangle[] = {{x - 2, bottom - 7}, {x + 2, bottom - 7}, {x, bottom - 5}};
    dc.DrawPolygon(3, triangle);
  }
  if (!hidden) return;
  for (int k : {2, 3, 6, 7}) {
    if (vertical) {
      const wxPoint line[] = {{right - 8, top + k}, {right - 6, top + k + 2}, {right - 3, top + k - 1}};
      dc.DrawLines(3, line);
    } else {
      const wxPoint line[] = {{left + k, top + 4}, {left + k + 2, top + 6}, {left + k - 1, top + 9}};
      dc.DrawLines(3, line);
    }
  }
}
