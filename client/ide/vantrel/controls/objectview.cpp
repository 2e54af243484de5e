#include "client/ide/vantrel/controls/objectview.h"

#include <wx/dcbuffer.h>
#include <wx/filefn.h>

CObjectView::CObjectView(wxWindow* parent, int id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CObjectView::OnPaint, this);
}

bool CObjectView::LoadImage(const std::string& path) {
  m_image = wxImage();
  if (!path.empty() && wxFileExists(wxString::FromUTF8(path))) {
    wxLogNull quiet;  // an unreadable file is no picture, not a box
    m_image.LoadFile(wxString::FromUTF8(path));
  }
  Refresh();
  return m_image.IsOk();
}

wxRect CObjectView::PictureRect(const wxSize& client) const {
  if (!m_image.IsOk() || client.x <= 0 || client.y <= 0) return wxRect();
  double scale = 1.0;
  if (m_image.GetWidth() > client.x || m_image.GetHeight() > client.y)
    scale = std::min(static_cast<double>(client.x) / m_image.GetWidth(),
                     static_cast<double>(client.y) / m_image.GetHeight());
  int width = std::max(1, static_cast<int>(m_image.GetWidth() * scale));
  int height = std::max(1, static_cast<int>(m_image.GetHeight() * scale));
  return wxRect((client.x - width) / 2, (client.y - height) / 2, width, height);
}

void CObjectView::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxRect place = PictureRect(GetClientSize());
  if (place.IsEmpty()) return;
  wxImage shown = place.GetSize() == m_image.GetSize() ? m_image
                                                       : m_image.Scale(place.width, place.height, wxIMAGE_QUALITY_HIGH);
  dc.DrawBitmap(wxBitmap(shown), place.GetTopLeft(), true);
}
