#pragma once
// CToolBarTheme: how the IDE's main toolbar is painted. The bar runs from colour 1 at the top
// to colour 2 at the bottom, with a thin line every third pixel blending colour 3 into
// colour 4, and the caption (when set) in gold near its bottom right. Each button shows its
// picture above its text: near white, light gold with the hot picture while hot or pressed,
// grey when disabled. The expand button at the end lists the buttons that do not fit.
#include <wx/aui/auibar.h>

class CToolBarTheme : public wxAuiDefaultToolBarArt {
 public:
  // `sizeClass`: 115, 116 or 117 (the frame's toolbar id).
  CToolBarTheme(int sizeClass, const wxColour& colour1, const wxColour& colour2, const wxColour& colour3,
                const wxColour& colour4);
  wxAuiToolBarArt* Clone() override;
  void SetCaption(const wxString& caption) { m_caption = caption; }

  void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawPlainBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  void DrawButton(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item, const wxRect& rect) override;
  void DrawSeparator(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;
  wxSize GetToolSize(wxDC& dc, wxWindow* wnd, const wxAuiToolBarItem& item) override;
  // The expand button at the bar's end: a small triangle, and chevrons while buttons are hidden.
  void DrawOverflowButton(wxDC& dc, wxWindow* wnd, const wxRect& rect, int state) override;

  // Border above and below the buttons: 20 pixels in the large size class, else 5.
  int VerticalBorder() const { return m_sizeClass == 115 ? 20 : 5; }
  // Text colours: enabled, hot or pressed, disabled.
  static wxColour TextColour(bool enabled, bool hot);

 private:
  int m_sizeClass;
  wxColour m_colours[4];
  wxString m_caption;
};
