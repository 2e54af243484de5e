#include "client/ide/vantrel/controls/objectview.h"

#include <wx/dcbuffer.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "client/common/imagestatic/imagestatic.h"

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
  if (!m_image.IsOk()) return wxRect();
  RECT place = ImageStatic::PlacePicture(m_image.GetWidth(), m_image.GetHeight(), client.x, client.y);
  return wxRect(place.left, place.top, place.right - place.left, place.bottom - place.top);
}

void CObjectView::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  wxRect place = PictureRect(GetClientSize());
  if (place.IsEmpty()) return;
  wxImage shown =
      place.GetSize() == m_image.GetSize() ? m_image : m_image.Scale(place.width, place.height, wxIMAGE_QUALITY_HIGH);
  dc.DrawBitmap(wxBitmap(shown), place.GetTopLeft(), true);
}
