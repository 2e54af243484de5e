#pragma once
// CCandidateTip: the popup beside a completion list that shows the highlighted entry's name
// (bold) above its description, 10 pixels from the edges and between the two.
#include <wx/popupwin.h>

class CCandidateTip : public wxPopupWindow {
 public:
  explicit CCandidateTip(wxWindow* owner);
  // Takes the texts and fits the window to them.
  void SetTexts(const wxString& title, const wxString& text);
  const wxString& GetTitle() const { return m_title; }
  const wxString& GetText() const { return m_text; }

 private:
  void OnPaint(wxPaintEvent& event);
  wxFont TitleFont() const { return GetFont().Bold(); }

  wxString m_title;
  wxString m_text;
};
