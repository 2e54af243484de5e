#include "client/web/lumbrel/record/maskwindow.h"

#include <wx/dcbuffer.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/region.h>

#include <algorithm>
#include <vector>

#include "platform/ui/dialogwx.h"
#include "platform/ui/fittedtext.h"

namespace {

const wxColour kFace(0xD4, 0xD4, 0xD4);
const wxColour kTextColour(0x00, 0x80, 0xEE);

}  // namespace

BOOL CMaskWindow::Show(wxWindow* target, BOOL blur, BOOL layered, wxWindow* uncovered, const wxColour& colour,
                       int opacity) {
  if (!target) return FALSE;
  Hide();
  m_layered = layered && !blur;
  m_uncovered = uncovered;
  m_colour = colour;
  m_opacity = opacity < 0 ? 0 : opacity > 255 ? 255 : opacity;
  wxWindow* mask;
  if (m_layered) {
    mask = new wxPopupWindow(target, wxBORDER_NONE);
  } else {
    auto* panel = new wxPanel(target, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE);
    panel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    panel->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
    mask = panel;
  }
  mask->SetBackgroundColour(m_colour);
  m_window = mask;
  Reposition(target);
  if (m_layered) {
    mask->SetTransparent(static_cast<wxByte>(m_opacity));
    mask->Show();
  } else {
    HideChildren(target);
    mask->Show();
    mask->Raise();
    if (wxWindow* free = m_uncovered.get()) free->Raise();
  }
  return TRUE;
}

void CMaskWindow::Reposition(wxWindow* target) {
  wxWindow* mask = m_window.get();
  if (!mask) return;
  const wxSize size = target->GetClientSize();
  wxPoint origin(0, 0);
  if (m_layered) origin = target->ClientToScreen(wxPoint(0, 0));
  mask->SetSize(origin.x, origin.y, size.x, size.y);
  // Layered: the uncovered window is a hole in the pop-up's shape. Child mode keeps that
  // window shown above the mask instead.
  if (m_layered && m_uncovered) {
    wxRect hole = m_uncovered->GetRect();
    wxRegion shape(0, 0, size.x + 1, size.y + 1);
    shape.Xor(hole);
    if (auto* popup = dynamic_cast<wxNonOwnedWindow*>(mask)) popup->SetShape(shape);
  }
}

void CMaskWindow::HideChildren(wxWindow* target) {
  for (wxWindow* child : target->GetChildren()) {
    if (child == m_window.get() || child == m_uncovered.get() || !child->IsShown()) continue;
    child->Hide();
    m_hiddenChildren.emplace_back(child);
  }
}

void CMaskWindow::ShowChildren() {
  for (wxWeakRef<wxWindow>& child : m_hiddenChildren)
    if (child) child->Show();
  m_hiddenChildren.clear();
}

void CMaskWindow::Hide() {
  ShowChildren();
  if (wxWindow* mask = m_window.get()) mask->Destroy();
  m_window = nullptr;
}

void CMaskWindow::SetText(const std::wstring& text) {
  m_maskText = text;
  if (wxWindow* mask = m_window.get()) {
    mask->Refresh();
    mask->Update();
  }
}

void CMaskWindow::Paint() {
  wxWindow* mask = m_window.get();
  if (!mask) return;
  wxAutoBufferedPaintDC dc(mask);
  const wxSize size = mask->GetClientSize();
  dc.SetBrush(wxBrush(kFace));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, size.x, size.y);
  wxFont font(wxFontInfo(wxSize(0, 16)).FaceName(MapFontFace(L"幼圆", 134)));
  dc.SetFont(font);
  dc.SetTextForeground(kTextColour);
  // Wrapped inside the mask, a margin from its sides; centred as a block.
  const int margin = 8, lineHeight = dc.GetCharHeight();
  const int most = std::max(1, (size.y - 2 * margin) / std::max(1, lineHeight));
  const std::vector<wxString> lines = FitTextLines(dc, wxString(m_maskText), size.x - 2 * margin, most);
  int y = (size.y - lineHeight * static_cast<int>(lines.size())) / 2;
  for (const wxString& line : lines) {
    dc.DrawLabel(line, wxRect(margin, y, size.x - 2 * margin, lineHeight), wxALIGN_CENTRE);
    y += lineHeight;
  }
}
