#pragma once
// CMaskWindow: covers the client area of a window (the target) while it must not be used.
// Child mode: an opaque light-grey child of the target showing the mask text, with the
// target's other children hidden while it is shown. Layered mode: a translucent pop-up over
// the target tinting it with one colour. Either mode can leave one child of the target (the
// uncovered window) free. The mask keeps the target's size at the time it was shown; it goes
// with the target when the target is destroyed. GUI thread only.
#include <wx/colour.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "platform/base/types.h"

class CMaskWindow {
 public:
  CMaskWindow() = default;
  CMaskWindow(const CMaskWindow&) = delete;
  CMaskWindow& operator=(const CMaskWindow&) = delete;
  ~CMaskWindow() { Hide(); }

  // FALSE without a target (an earlier mask then stays). Blur makes the mask a child-mode
  // one; the opacity is clamped to 0 .. 255.
  BOOL Show(wxWindow* target, BOOL blur, BOOL layered, wxWindow* uncovered, const wxColour& colour, int opacity);
  // Shows the hidden children again and removes the mask.
  void Hide();
  // The text child mode draws; the mask is redrawn at once.
  void SetText(const std::wstring& text);
  const std::wstring& GetText() const { return m_maskText; }

  wxWindow* GetWindow() const { return m_window.get(); }
  bool IsLayered() const { return m_layered; }
  int GetOpacity() const { return m_opacity; }

 private:
  void Reposition(wxWindow* target);
  void HideChildren(wxWindow* target);
  void ShowChildren();
  void Paint();

  std::wstring m_maskText;
  bool m_layered = false;
  wxWeakRef<wxWindow> m_uncovered;
  wxColour m_colour = *wxBLACK;
  int m_opacity = 100;
  wxWeakRef<wxWindow> m_window;
  std::vector<wxWeakRef<wxWindow>> m_hiddenChildren;
};
