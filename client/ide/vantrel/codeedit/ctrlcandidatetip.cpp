// The tip beside a completion list: the highlighted entry's name and description.
#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/stc/stc.h>

#include "client/ide/vantrel/codeedit/candidatetip.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"

namespace {

// The completion list the component shows: a popup child of the editor other than the tip.
wxWindow* FindCompletionList(wxWindow* editor, const wxWindow* tip) {
  for (wxWindow* child : editor->GetChildren())
    if (child != tip && child->IsShown() && dynamic_cast<wxPopupWindow*>(child)) return child;
  return nullptr;
}

}  // namespace

bool CScintillaCtrl::ShowCandidateTip(const SciNotification& n) {
  const Candidates& list = m_listSource == 1 ? m_filteredCandidates : m_candidates;
  if (!m_tipWindow || !GetWindow() || n.position < 0 || n.position >= static_cast<int>(list.size())) return false;
  CCandidateTip* tip = m_tipWindow;
  // Shown off screen first, so the window takes its new size before it is placed.
  tip->Move(-10000, -10000);
  tip->Show();
  tip->SetTexts(list[n.position].first, list[n.position].second);

  // Above the list when there is room for the tip and 20 pixels more, else below it.
  wxRect anchor;
  if (wxWindow* listWindow = FindCompletionList(GetWindow(), tip)) {
    anchor = listWindow->GetScreenRect();
  } else {
    const int caret = GetCurrentPos();
    const wxPoint at = GetWindow()->ClientToScreen(GetWindow()->PointFromPosition(caret));
    anchor = wxRect(at, wxSize(1, GetWindow()->TextHeight(LineFromPosition(caret))));
  }
  const wxSize size = tip->GetSize();
  int display = wxDisplay::GetFromWindow(GetWindow());
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetGeometry();
  const int roomAbove = anchor.GetTop() - screen.GetTop();
  const int y = roomAbove > size.y + 20 ? anchor.GetTop() - 2 - size.y : anchor.GetBottom() + 2;
  tip->Move(anchor.GetLeft(), y);
  return true;
}
