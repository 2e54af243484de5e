#pragma once
// CKORVELDockingPaneTheme: the docking panes' look in the IDE: active and inactive captions
// alike, flat light grey (RGB 240) with a black title that ends in an ellipsis when it does
// not fit, the pane's icon at the caption's start (left out when the caption is narrower
// than the icon), and one-pixel borders of the same grey.
// CKORVELPaneManager floats panes in CKORVELFloatingFrame: an undecorated frame whose three
// one-pixel grey rectangles and caption (the docked caption's height + 3) the frame's own pane
// manager draws with CKORVELFloatingPaneTheme; that caption moves the frame and docks it again.
// dockart.h uses the pane types framemanager.h declares.
#include <wx/aui/framemanager.h>

#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>

class CKORVELDockingPaneTheme : public wxAuiDefaultDockArt {
 public:
  static const wxColour kFace;  // RGB 240, 240, 240
  static const int kCaptionHeight = 22;

  explicit CKORVELDockingPaneTheme(const wxColour& accent);

  void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane) override;
};

// The inside of a floating pane's frame: a 3-pixel border of three nested 1-pixel rectangles and
// a caption band 3 pixels higher than a docked caption, the caption bar drawn into the band less
// 1 pixel left and right and 2 at the top.
class CKORVELFloatingPaneTheme : public CKORVELDockingPaneTheme {
 public:
  static const int kBorder = 3;
  static const int kCaptionHeight = CKORVELDockingPaneTheme::kCaptionHeight + 3;

  CKORVELFloatingPaneTheme();

  void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
  void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect, wxAuiPaneInfo& pane) override;
};

class CKORVELFloatingFrame : public wxAuiFloatingFrame {
 public:
  CKORVELFloatingFrame(wxWindow* parent, wxAuiManager* owner, const wxAuiPaneInfo& pane);

  // The pane's window is in place once its title is set: the frame's manager then gives the pane
  // its caption and border.
  void SetTitle(const wxString& title) override;

 private:
  void DropWindowDecorations();
};

class CKORVELPaneManager : public wxAuiManager {
 public:
  explicit CKORVELPaneManager(wxWindow* frame);

  wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
};
