#include "client/web/lumbrel/dialog/workareacorner.h"

#include <wx/display.h>
#include <wx/window.h>

void MoveToWorkAreaCorner(wxWindow* window) {
  const int display = wxDisplay::GetFromWindow(window);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const wxSize size = window->GetSize();
  window->Move(area.GetRight() + 1 - size.x, area.GetBottom() + 1 - size.y);
}
