#include "client/ide/vantrel/theme/dockingpanetheme.h"

#include "client/common/controls/fittedtext.h"

#include <wx/aui/framemanager.h>
#include <wx/dc.h>

const wxColour CKORVELDockingPaneTheme::kFace(240, 240, 240);

CKORVELDockingPaneTheme::CKORVELDockingPaneTheme(const wxColour&) {
  SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
  SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 1);
  SetMetric(wxAUI_DOCKART_SASH_SIZE, 4);
  SetMetric(wxAUI_DOCKART_CAPTION_SIZE, 22);
  for (int colour : {wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, wxAUI_DOCKART_ACTIVE_CAPTION_GRADIENT_COLOUR,
                     wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxAUI_DOCKART_INACTIVE_CAPTION_GRADIENT_COLOUR,
                     wxAUI_DOCKART_BORDER_COLOUR, wxAUI_DOCKART_SASH_COLOUR, wxAUI_DOCKART_BACKGROUND_COLOUR})
    SetColour(colour, kFace);
  SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, *wxBLACK);
  SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, *wxBLACK);
}

void CKORVELDockingPaneTheme::DrawCaption(wxDC& dc, wxWindow*, const wxString& text, const wxRect& rect,
                                          wxAuiPaneInfo& pane) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kFace));
  dc.DrawRectangle(rect);

  // The buttons keep the caption's right end; the icon and title start 4 pixels in.
  int buttons = 0;
  if (pane.HasCloseButton()) buttons += m_buttonSize;
  if (pane.HasPinButton()) buttons += m_buttonSize;
  if (pane.HasMaximizeButton()) buttons += m_buttonSize;
  wxRect area(rect.x + 4, rect.y + 1, rect.width - 4 - 2 - buttons, rect.height - 1);
  const wxBitmap icon = pane.icon.IsOk() ? pane.icon.GetBitmap(pane.icon.GetDefaultSize()) : wxBitmap();
  if (icon.IsOk() && area.width >= icon.GetWidth()) {
    dc.DrawBitmap(icon, area.x, area.y + (area.height - icon.GetHeight()) / 2, true);
    area.x += icon.GetWidth() + 3;
    area.width -= icon.GetWidth() + 3;
  }
  if (text.empty() || area.width <= 0) return;
  dc.SetFont(m_captionFont);
  dc.SetTextForeground(*wxBLACK);
  dc.SetTextBackground(kFace);
  const wxString title = FitText(dc, text, area.width);
  dc.SetClippingRegion(area);
  dc.DrawText(title, area.x, area.y + (area.height - dc.GetCharHeight()) / 2);
  dc.DestroyClippingRegion();
}
