#include "client/common/controls/editex.h"

#include <wx/textctrl.h>

BOOL CEditEx::SubclassWindow(wxWindow* window) {
  auto* edit = dynamic_cast<wxTextCtrl*>(window);
  if (!edit || m_edit) return FALSE;
  m_edit = edit;
  m_edit->Bind(wxEVT_DESTROY, [this, edit](wxWindowDestroyEvent& event) {
    if (event.GetWindow() == edit) m_edit = nullptr;
    event.Skip();
  });
  return TRUE;
}

void CEditEx::SetTextColor(const wxColour& colour) {
  if (!m_edit) return;
  m_edit->SetForegroundColour(colour);
  m_edit->Refresh();
}

void CEditEx::SetBackColor(const wxColour& colour) {
  if (!m_edit) return;
  m_edit->SetBackgroundColour(colour);
  m_edit->Refresh();
}

BOOL CEditEx::SetFont(const wxFont& font, BOOL redraw) {
  if (!m_edit || !font.IsOk()) return FALSE;
  m_edit->SetFont(font);
  if (redraw) {
    m_edit->Refresh();
    m_edit->Update();
  }
  return TRUE;
}
