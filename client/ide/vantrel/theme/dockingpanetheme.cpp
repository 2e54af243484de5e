#include "client/ide/vantrel/theme/dockingpanetheme.h"

#include <dlfcn.h>

#include <wx/dc.h>

#include "platform/ui/fittedtext.h"

const wxColour CKORVELDockingPaneTheme::kFace(240, 240, 240);

CKORVELDockingPaneTheme::CKORVELDockingPaneTheme(const wxColour&) {
  SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
  SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 1);
  SetMetric(wxAUI_DOCKART_SASH_SIZE, 4);
  SetMetric(wxAUI_DOCKART_CAPTION_SIZE, kCaptionHeight);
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

CKORVELFloatingPaneTheme::CKORVELFloatingPaneTheme() : CKORVELDockingPaneTheme(kFace) {
  SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, kBorder);
  SetMetric(wxAUI_DOCKART_CAPTION_SIZE, kCaptionHeight);
}

void CKORVELFloatingPaneTheme::DrawBorder(wxDC& dc, wxWindow*, const wxRect& rect, wxAuiPaneInfo&) {
  dc.SetPen(wxPen(kFace));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  wxRect ring = rect;
  for (int i = 0; i < kBorder; ++i, ring.Deflate(1)) dc.DrawRectangle(ring);
}

void CKORVELFloatingPaneTheme::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                                           wxAuiPaneInfo& pane) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kFace));
  dc.DrawRectangle(rect);
  CKORVELDockingPaneTheme::DrawCaption(dc, window, text,
                                       wxRect(rect.x + 1, rect.y + 2, rect.width - 2, rect.height - 2), pane);
}

CKORVELFloatingFrame::CKORVELFloatingFrame(wxWindow* parent, wxAuiManager* owner, const wxAuiPaneInfo& pane)
    : wxAuiFloatingFrame(parent, owner, pane, wxID_ANY,
                         wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxCLIP_CHILDREN) {
  DropWindowDecorations();
  GetAuiManager().SetArtProvider(new CKORVELFloatingPaneTheme);
  // The caption's close button closes the floating pane through its owner, as closing the
  // frame does, instead of leaving an empty frame behind.
  Bind(wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
    event.Veto();
    CallAfter([this] { Close(); });
  });
}

// The window toolkit's small frame paints a title bar and edges of its own around the client
// area and moves itself by them; here the whole frame is client area, painted by the pane
// manager inside it.
void CKORVELFloatingFrame::DropWindowDecorations() {
  using ChildFn = GtkWidget* (*)(GtkWidget*);
  using BorderFn = void (*)(GtkWidget*, unsigned);
  using MarginFn = void (*)(GtkWidget*, int);
  using DisconnectFn = unsigned (*)(void*, int, unsigned, unsigned, void*, void*, void*);
  static const auto child = reinterpret_cast<ChildFn>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
  static const auto border = reinterpret_cast<BorderFn>(dlsym(RTLD_DEFAULT, "gtk_container_set_border_width"));
  static const auto disconnect =
      reinterpret_cast<DisconnectFn>(dlsym(RTLD_DEFAULT, "g_signal_handlers_disconnect_matched"));
  static const MarginFn margins[] = {reinterpret_cast<MarginFn>(dlsym(RTLD_DEFAULT, "gtk_widget_set_margin_top")),
                                     reinterpret_cast<MarginFn>(dlsym(RTLD_DEFAULT, "gtk_widget_set_margin_bottom")),
                                     reinterpret_cast<MarginFn>(dlsym(RTLD_DEFAULT, "gtk_widget_set_margin_start")),
                                     reinterpret_cast<MarginFn>(dlsym(RTLD_DEFAULT, "gtk_widget_set_margin_end"))};
  if (!child || !border || !disconnect || !m_widget || !m_mainWidget) return;
  for (MarginFn margin : margins)
    if (!margin) return;
  GtkWidget* box = child(m_widget);               // the event box that carries the title bar and edges
  GtkWidget* inner = box ? child(box) : nullptr;  // holds the client area inside the edges
  if (!inner) return;
  const int kMatchData = 1 << 4;  // G_SIGNAL_MATCH_DATA
  disconnect(box, kMatchData, 0, 0, nullptr, nullptr, static_cast<wxMiniFrame*>(this));
  border(inner, 0);
  for (GtkWidget* widget : {inner, m_mainWidget})
    for (MarginFn margin : margins) margin(widget, 0);
  m_miniEdge = 0;
  m_miniTitle = 0;
}

void CKORVELFloatingFrame::SetTitle(const wxString& title) {
  wxAuiFloatingFrame::SetTitle(title);
  wxAuiPaneInfoArray& panes = GetAuiManager().GetAllPanes();
  if (panes.IsEmpty()) return;
  panes.Item(0).Caption(title).CaptionVisible(true).PaneBorder(true);
  GetAuiManager().Update();
}

CKORVELPaneManager::CKORVELPaneManager(wxWindow* frame) : wxAuiManager(frame) {
  SetArtProvider(new CKORVELDockingPaneTheme(CKORVELDockingPaneTheme::kFace));
}

wxAuiFloatingFrame* CKORVELPaneManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
  return new CKORVELFloatingFrame(parent, this, pane);
}
