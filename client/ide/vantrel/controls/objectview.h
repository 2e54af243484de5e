#pragma once
// CObjectView: a picture on white, placed as the picture control places its pictures (centred,
// natural size when it fits, scaled down keeping its proportions otherwise) on every paint.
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
