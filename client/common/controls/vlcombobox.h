#pragma once
// CVLComboBox: the read-only drop-down list of the step parameter dialogs. Items are drawn
// on white, the selected one on blue (0, 128, 238), in the control's font; each time the list
// drops down it is made 10 pixels wider than its widest item (at least 20).
//
//   CVLComboBox* combo = CVLComboBox::ReplaceDlgItem(dialog->GetDlgItem(1040));
#include <wx/odcombo.h>

class CVLComboBox : public wxOwnerDrawnComboBox {
 public:
  CVLComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // Puts a CVLComboBox in the place of a template's combo box: same id, place, size, tab
  // position, font and items (the selection too), and destroys the old control. Null when
  // `control` is null; the control itself when it is one already.
  static CVLComboBox* ReplaceDlgItem(wxWindow* control);

  // The drop-down width for the current items.
  int DropDownWidth() const;
  void ShowPopup() override;

  static const wxColour kSelectedColour;

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
};
