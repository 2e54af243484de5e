#pragma once
// CToolBarTheme: how the IDE's main toolbar is painted. The bar is one flat colour, each
// button a square of the size class's size with its picture above its text, white on the
// bar; the hot button is lighter and shows its hot picture.
#include <wx/aui/auibar.h>

class CToolBarTheme : public wxAuiDefaultToolBarArt {
 public:
  // `buttonSize`: the square button's edge in pixels; `colour`: the bar's colour.
  CToolBarTheme(int buttonSize, const wxColour& colour);
  wxAuiToolBarArt* Clone() override;

  void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
  void DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) override;

  // The colour of a hot button's square.
  wxColour HotColour() const;

 private:
  int m_buttonSize;
  wxColour m_colour;
};
