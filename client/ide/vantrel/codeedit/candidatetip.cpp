#include "client/ide/vantrel/codeedit/candidatetip.h"

#include <algorithm>

#include <wx/dcclient.h>

namespace {
constexpr int kMargin = 10;
constexpr int kLineSpacing = 10;
}  // namespace

CCandidateTip::CCandidateTip(wxWindow* owner) : wxPopupWindow(owner) {
  SetBackgroundColour(wxColour(0xFA, 0xFA, 0xFA));
  Bind(wxEVT_PAINT, &CCandidateTip::OnPaint, this);
  Hide();
}

void CCandidateTip::SetTexts(const wxString& title, const wxString& text) {
  m_title = title;
  m_text = text;
  wxClientDC dc(this);
  wxCoord titleW = 0, titleH = 0, textW = 0, textH = 0;
  dc.SetFont(TitleFont());
  dc.GetMultiLineTextExtent(m_title, &titleW, &titleH);
  dc.SetFont(GetFont());
  dc.GetMultiLineTextExtent(m_text, &textW, &textH);
  const wxSize size(std::max(titleW, textW) + 2 * kMargin, titleH + kLineSpacing + textH + 2 * kMargin);
  SetMinSize(size);
  SetSize(size);
  Refresh();
  Update();
}

void CCandidateTip::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();  // the whole window: it may have grown since the toolkit last painted it
  dc.SetTextForeground(*wxBLACK);
  dc.SetFont(TitleFont());
  wxCoord titleW = 0, titleH = 0;
  dc.GetMultiLineTextExtent(m_title, &titleW, &titleH);
  dc.DrawText(m_title, kMargin, kMargin);
  dc.SetFont(GetFont());
  dc.DrawText(m_text, kMargin, kMargin + titleH + kLineSpacing);
}
