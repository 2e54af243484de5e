#pragma once
// CKORVELDockingPaneTheme: the docking panes' look in the IDE: active and inactive captions
// alike, flat light grey (RGB 240) with a black title that ends in an ellipsis when it does
// not fit, the pane's icon at the caption's start (left out when the caption is narrower
// than the icon), and one-pixel borders of the same grey.
// dockart.h uses the pane types framemanager.h declares.
#include <wx/aui/framemanager.h>

#include <wx/aui/dockart.h>

class CKORVELDockingPaneTheme : public wxAuiDefaultDockArt {
 public:
  static const wxColour kFace;  // RGB 240, 240, 240

  explicit CKORVELDockingPaneTheme(const wxColour& accent);

  void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane) override;
};
