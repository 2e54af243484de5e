#include "client/common/controls/buttonst.h"

#include <wx/settings.h>
#include <wx/window.h>

#include "client/common/controls/colorref_wx.h"

// The handlers are bound to this event handler: wx drops the bindings when it goes, so
// the button may outlive the object.
struct CButtonST::Impl : public wxEvtHandler {
  explicit Impl(CButtonST* owner) : owner(owner) {}
  void OnEnter(wxMouseEvent& e) {
    owner->m_over = true;
    owner->Apply();
    e.Skip();
  }
  void OnLeave(wxMouseEvent& e) {
    owner->m_over = false;
    owner->Apply();
    e.Skip();
  }
  void OnFocus(wxFocusEvent& e) {
    owner->Apply();
    e.Skip();
  }
  // The control goes before the object: nothing is applied to it any more.
  void OnDestroy(wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == owner->m_window) owner->m_window = nullptr;
    e.Skip();
  }
  CButtonST* owner;
};

CButtonST::CButtonST() : m_impl(new Impl(this)) { SetDefaultColors(FALSE); }

CButtonST::~CButtonST() = default;

BOOL CButtonST::SubclassWindow(wxWindow* button) {
  if (!button || m_window) return FALSE;
  m_window = button;
  button->Bind(wxEVT_ENTER_WINDOW, &Impl::OnEnter, m_impl.get());
  button->Bind(wxEVT_LEAVE_WINDOW, &Impl::OnLeave, m_impl.get());
  button->Bind(wxEVT_SET_FOCUS, &Impl::OnFocus, m_impl.get());
  button->Bind(wxEVT_KILL_FOCUS, &Impl::OnFocus, m_impl.get());
  button->Bind(wxEVT_DESTROY, &Impl::OnDestroy, m_impl.get());
  Apply();
  return TRUE;
}

BOOL CButtonST::SubclassDlgItem(int id, wxWindow* parent) {
  return parent ? SubclassWindow(parent->FindWindow(id)) : FALSE;
}

BOOL CButtonST::SetColor(int index, COLORREF color, BOOL repaint) {
  if (index < 0 || index >= kColorCount) return FALSE;
  m_colors[index] = color;
  if (repaint) Apply();
  return TRUE;
}

BOOL CButtonST::GetColor(int index, COLORREF* color) const {
  if (index < 0 || index >= kColorCount || !color) return FALSE;
  *color = m_colors[index];
  return TRUE;
}

void CButtonST::SetDefaultColors(BOOL repaint) {
  const COLORREF face = ColorRefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  const COLORREF text = ColorRefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  for (int i = 0; i < kColorCount; i += 2) {
    m_colors[i] = face;
    m_colors[i + 1] = text;
  }
  if (repaint) Apply();
}

CButtonST::State CButtonST::GetState() const {
  if (m_over) return kOver;
  return m_window && m_window->HasFocus() ? kFocus : kOut;
}

void CButtonST::Apply() {
  if (!m_window) return;
  const State state = GetState();
  const int background = state == kOver ? kBackgroundOver : state == kFocus ? kBackgroundFocus : kBackgroundOut;
  m_window->SetBackgroundColour(ColourOf(m_colors[background]));
  m_window->SetForegroundColour(ColourOf(m_colors[background + 1]));
  m_window->Refresh();
}
