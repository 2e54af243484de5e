#include "client/web/lumbrel/dialog/windowdrag.h"

#include <wx/anybutton.h>
#include <wx/utils.h>
#include <wx/window.h>

void CWindowDrag::Attach(wxWindow* window, const std::function<bool(wxWindow*)>& grips) {
  m_window = window;
  Bind(window);
  for (wxWindow* control : window->GetChildren())
    if (!dynamic_cast<wxAnyButton*>(control) && grips(control)) Bind(control);
}

void CWindowDrag::Bind(wxWindow* grip) {
  grip->Bind(wxEVT_LEFT_DOWN, &CWindowDrag::OnDown, this);
  grip->Bind(wxEVT_MOTION, &CWindowDrag::OnMove, this);
  grip->Bind(wxEVT_LEFT_UP, &CWindowDrag::OnUp, this);
  grip->Bind(wxEVT_MOUSE_CAPTURE_LOST, &CWindowDrag::OnLost, this);
}

void CWindowDrag::OnDown(wxMouseEvent& event) {
  event.Skip();
  auto* grip = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!grip || m_holder) return;
  m_pressAt = wxGetMousePosition();
  m_windowAt = m_window->GetPosition();
  m_holder = grip;
  if (!grip->HasCapture()) grip->CaptureMouse();
}

void CWindowDrag::OnMove(wxMouseEvent& event) {
  event.Skip();
  if (!m_holder || !event.LeftIsDown()) return;
  m_window->Move(m_windowAt + (wxGetMousePosition() - m_pressAt));
}

void CWindowDrag::OnUp(wxMouseEvent& event) {
  event.Skip();
  if (!m_holder) return;
  wxWindow* holder = m_holder;
  m_holder = nullptr;
  if (holder->HasCapture()) holder->ReleaseMouse();
}

void CWindowDrag::OnLost(wxMouseCaptureLostEvent&) { m_holder = nullptr; }
