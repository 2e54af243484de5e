#include "client/ide/vantrel/theme/toolbartheme.h"

#include <wx/aui/framemanager.h>
#include <wx/dc.h>

CToolBarTheme::CToolBarTheme(int buttonSize, const wxColour& colour) : m_buttonSize(buttonSize), m_colour(colour) {
  wxFont font = GetFont();
  font.SetPointSize(buttonSize >= 90 ? 10 : 9);
  SetFont(font);
}

wxAuiToolBarArt* CToolBarTheme::Clone() { return new CToolBarTheme(m_buttonSize, m_colour); }

wxColour CToolBarTheme::HotColour() const { return m_colour.ChangeLightness(125); }

void CToolBarTheme::DrawBackground(wxDC& dc, wxWindow*, const wxRect& rect) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(m_colour));
  dc.DrawRectangle(rect);
}

void CToolBarTheme::DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) { DrawBackground(dc, wnd, rect); }

void CToolBarTheme::DrawSeparator(wxDC&, wxWindow*, const wxRect&) {}  // the gap is enough

wxSize CToolBarTheme::GetToolSize(wxDC&, wxWindow*, const wxAuiToolBarItem&) {
  return wxSize(m_buttonSize, m_buttonSize);
}

void CToolBarTheme::DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) {
  const int state = item.GetState();
  const bool hot = (state & (wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED)) != 0;
  const bool disabled = (state & wxAUI_BUTTON_STATE_DISABLED) != 0;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(hot && !disabled ? HotColour() : m_colour));
  dc.DrawRectangle(rect);

  // Pictures for this bar's window (the item's own window is null for plain tools).
  const wxBitmapBundle& chosen = disabled ? item.GetDisabledBitmapBundle()
                                 : hot    ? item.GetHoverBitmapBundle()
                                          : item.GetBitmapBundle();
  wxBitmap picture = (chosen.IsOk() ? chosen : item.GetBitmapBundle()).GetBitmapFor(wnd);
  dc.SetFont(GetFont());
  wxCoord textWidth = 0, textHeight = 0;
  dc.GetTextExtent(item.GetLabel(), &textWidth, &textHeight);
  const int gap = m_buttonSize / 16;
  const int pictureHeight = picture.IsOk() ? picture.GetLogicalHeight() : 0;
  const int top = rect.y + (rect.height - pictureHeight - gap - textHeight) / 2;
  if (picture.IsOk())
    dc.DrawBitmap(picture, rect.x + (rect.width - picture.GetLogicalWidth()) / 2, top, true);
  dc.SetTextForeground(disabled ? m_colour.ChangeLightness(160) : *wxWHITE);
  dc.DrawText(item.GetLabel(), rect.x + (rect.width - textWidth) / 2, top + pictureHeight + gap);
}
