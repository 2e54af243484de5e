#pragma once
// CWindowDrag: a window moved by the pointer pressed on it and dragged, wherever it is pressed
// but on the controls it leaves out (buttons and lists keep their own presses).
//
//   m_drag.Attach(this, [this](wxWindow* control) { return control != m_list; });
#include <wx/gdicmn.h>

#include <functional>

class wxMouseEvent;
class wxMouseCaptureLostEvent;
class wxWindow;

class CWindowDrag {
 public:
  // The window and each of its direct controls that `grips` accepts (buttons never) start a
  // drag; the window goes with the pointer until the button is released.
  void Attach(wxWindow* window, const std::function<bool(wxWindow*)>& grips);

 private:
  void OnDown(wxMouseEvent& event);
  void OnMove(wxMouseEvent& event);
  void OnUp(wxMouseEvent& event);
  void OnLost(wxMouseCaptureLostEvent& event);
  void Bind(wxWindow* grip);

  wxWindow* m_window = nullptr;
  wxWindow* m_holder = nullptr;   // the window holding the pointer while dragging
  wxPoint m_pressAt, m_windowAt;  // on the screen
};
