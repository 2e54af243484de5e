#pragma once
// CCheckBtn: the check box of a test-flow pane, carrying the flow's name. Drawn by itself
// double-buffered on the pane's white, the caption in a fixed 20-pixel font wrapped into its
// 180 × 60; a click toggles it; a right-button release goes on to the pane.
#include <wx/control.h>

class CCheckBtn : public wxControl {
 public:
  CCheckBtn(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size);
  bool IsChecked() const { return m_checked; }
  void SetChecked(bool checked);
  void SetLabel(const wxString& label) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnRightUp(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);

  bool m_checked = false;
};
