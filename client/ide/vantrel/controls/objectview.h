#pragma once
// CObjectView: a picture on white, centred, at its natural size when it fits and scaled down
// (keeping its proportions) when it does not; the scale is worked out on every paint.
#include <wx/image.h>
#include <wx/window.h>

#include <string>

class CObjectView : public wxWindow {
 public:
  CObjectView(wxWindow* parent, int id);
  // The picture of an image file; an empty path, a missing or unreadable file clear it.
  // TRUE when a picture is shown.
  bool LoadImage(const std::string& path);
  bool HasImage() const { return m_image.IsOk(); }
  // Where the picture lands in a client area of that size (empty without a picture).
  wxRect PictureRect(const wxSize& client) const;

 private:
  void OnPaint(wxPaintEvent& event);
  wxImage m_image;
};
