#include "client/ide/vantrel/caseview/checkbtn.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/textwrapper.h>

namespace {

const int kBoxSize = 16;
const int kGap = 6;

// Made once: a font of a pixel height is found by measuring, slow enough to show when a
// case opens many flows.
const wxFont& CaptionFont() {
  static const wxFont* font = [] {
    wxFont made = wxFontInfo(wxSize(0, 20)).FaceName(L"微软雅黑");
    if (!made.IsOk()) made = wxFontInfo(wxSize(0, 20));
    return new wxFont(made);
  }();
  return *font;
}

// Lines of `text` no wider than `width` in the dc's font.
class CLineCollector : public wxTextWrapper {
 public:
  wxArrayString lines;

 protected:
  void OnOutputLine(const wxString& line) override { lines.push_back(line); }
};

}  // namespace

CCheckBtn::CCheckBtn(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  wxControl::SetLabel(caption);
  SetFont(CaptionFont());
  Bind(wxEVT_PAINT, &CCheckBtn::OnPaint, this);
  Bind(wxEVT_LEFT_UP, &CCheckBtn::OnLeftUp, this);
  Bind(wxEVT_RIGHT_UP, &CCheckBtn::OnRightUp, this);
  Bind(wxEVT_KEY_DOWN, &CCheckBtn::OnKey, this);
}

void CCheckBtn::SetChecked(bool checked) {
  m_checked = checked;
  Refresh(false);
}

void CCheckBtn::SetLabel(const wxString& label) {
  wxControl::SetLabel(label);
  Refresh(false);
}

void CCheckBtn::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : *wxWHITE));
  dc.Clear();
  wxRect box(0, (size.y - kBoxSize) / 2, kBoxSize, kBoxSize);
  wxRendererNative::Get().DrawCheckBox(this, dc, box, m_checked ? int(wxCONTROL_CHECKED) : 0);
  dc.SetFont(GetFont());
  dc.SetTextForeground(*wxBLACK);
  CLineCollector wrapped;
  const int textWidth = size.x - kBoxSize - kGap;
  wrapped.Wrap(this, GetLabel(), textWidth);
  const int lineHeight = dc.GetCharHeight();
  const int shown = std::max(1, std::min<int>(wrapped.lines.size(), size.y / lineHeight));
  int y = (size.y - shown * lineHeight) / 2;
  for (int i = 0; i < shown; ++i, y += lineHeight) {
    wxString line = wrapped.lines.empty() ? wxString() : wrapped.lines[i];
    if (i == shown - 1 && shown < int(wrapped.lines.size()))
      line = wxControl::Ellipsize(line + L"…", dc, wxELLIPSIZE_END, textWidth);
    dc.DrawText(line, kBoxSize + kGap, y);
  }
}

void CCheckBtn::OnLeftUp(wxMouseEvent& event) {
  SetChecked(!m_checked);
  event.Skip();
}

void CCheckBtn::OnKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_SPACE)
    SetChecked(!m_checked);
  else
    event.Skip();
}

// The pane opens its menu at the cursor, as for a right click on itself.
void CCheckBtn::OnRightUp(wxMouseEvent& event) {
  event.Skip();
  if (wxWindow* parent = GetParent()) {
    wxMouseEvent up(wxEVT_RIGHT_UP);
    up.SetEventObject(parent);
    up.SetPosition(parent->ScreenToClient(wxGetMousePosition()));
    parent->GetEventHandler()->ProcessEvent(up);
  }
}
