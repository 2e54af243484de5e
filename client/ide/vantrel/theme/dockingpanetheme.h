#pragma once
// CKORVELDockingPaneTheme: the docking panes' look in the IDE: flat captions in the
// toolbar's blue for the active pane, light grey for the others, thin borders.
// dockart.h uses the pane types framemanager.h declares.
#include <wx/aui/framemanager.h>

#include <wx/aui/dockart.h>

class CKORVELDockingPaneTheme : public wxAuiDefaultDockArt {
 public:
  explicit CKORVELDockingPaneTheme(const wxColour& accent);
};
