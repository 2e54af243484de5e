#pragma once
// CKORVELDockingPaneTheme: the docking panes' look in the IDE: flat captions in the
// toolbar's blue for the active pane, light grey for the others, thin borders.
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>

class CKORVELDockingPaneTheme : public wxAuiDefaultDockArt {
 public:
  explicit CKORVELDockingPaneTheme(const wxColour& accent);
};
