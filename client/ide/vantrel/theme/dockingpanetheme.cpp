#include "client/ide/vantrel/theme/dockingpanetheme.h"

#include <wx/aui/framemanager.h>

CKORVELDockingPaneTheme::CKORVELDockingPaneTheme(const wxColour& accent) {
  SetMetric(wxAUI_DOCKART_GRADIENT_TYPE, wxAUI_GRADIENT_NONE);
  SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 1);
  SetMetric(wxAUI_DOCKART_SASH_SIZE, 4);
  SetMetric(wxAUI_DOCKART_CAPTION_SIZE, 22);
  SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_COLOUR, accent);
  SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, *wxWHITE);
  SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR, wxColour(225, 230, 238));
  SetColour(wxAUI_DOCKART_INACTIVE_CAPTION_TEXT_COLOUR, wxColour(40, 40, 40));
  SetColour(wxAUI_DOCKART_BORDER_COLOUR, wxColour(190, 198, 210));
  SetColour(wxAUI_DOCKART_SASH_COLOUR, wxColour(236, 239, 244));
  SetColour(wxAUI_DOCKART_BACKGROUND_COLOUR, wxColour(236, 239, 244));
}
