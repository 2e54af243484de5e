#pragma once
// CCommandBar: the frame's toolbar, whose buttons can be put in another place (the customise
// sheet inserts a dropped command where it was dropped and moves a button dragged along the
// bar).
#include <wx/aui/auibar.h>

class CCommandBar : public wxAuiToolBar {
 public:
  using wxAuiToolBar::wxAuiToolBar;
  // Moves the item at index `from` to index `to` (clamped to the end); Realize shows it.
  void MoveItem(size_t from, size_t to);
  // Where an item dropped at the client point goes: the index of the first shown item whose
  // middle lies right of the point, else the end.
  size_t DropIndex(const wxPoint& client) const;
  // The index of the button under the client point, -1 when there is none.
  int ButtonIndexAt(const wxPoint& client) const;
};
