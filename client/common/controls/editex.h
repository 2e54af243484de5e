#pragma once
// CEditEx: an edit box whose text colour, background colour and font its owner sets. Until
// the owner sets them the box keeps the system's colours and its window's font.
//
//   m_edit.SubclassWindow(GetDlgItem(1203));
//   m_edit.SetBackColor(wxColour(255, 255, 225));
#include <wx/colour.h>
#include <wx/font.h>

#include "platform/base/types.h"

class wxTextCtrl;
class wxWindow;

class CEditEx {
 public:
  // Attaches to an edit box; FALSE for a window of another kind or when attached already.
  BOOL SubclassWindow(wxWindow* window);
  wxTextCtrl* GetWindow() const { return m_edit; }

  void SetTextColor(const wxColour& colour);
  void SetBackColor(const wxColour& colour);
  // FALSE for a font that is not valid (the box keeps its font).
  BOOL SetFont(const wxFont& font, BOOL redraw = TRUE);

 private:
  wxTextCtrl* m_edit = nullptr;
};
