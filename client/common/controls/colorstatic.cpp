#include "client/common/controls/colorstatic.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/window.h>

#include <vector>

#include "client/common/controls/colorref_wx.h"
#include "platform/ui/dialogwx.h"

namespace {

void SetStates(COLORREF* colors, COLORREF color, int states) {
  for (int i = 0; i < 3; ++i)
    if (states & (1 << i)) colors[i] = color;
}

void GetStates(const COLORREF* colors, COLORREF* out, int states) {
  for (int i = 0; i < 3; ++i)
    if (states & (1 << i)) *out++ = colors[i];
}

// The text broken into lines no wider than `width`: at blanks where it can, inside a word
// (or between the characters of text without blanks) where it must.
std::vector<wxString> WrapLines(wxDC& dc, const wxString& text, int width) {
  std::vector<wxString> lines;
  for (const wxString& paragraph : wxSplit(text, '\n', '\0')) {
    wxString line;
    size_t i = 0;
    while (i < paragraph.length()) {
      size_t end = i;
      if (paragraph[i] == ' ') {
        end = i + 1;
      } else {
        while (end < paragraph.length() && paragraph[end] != ' ' && paragraph[end] < 0x2E80) ++end;
        if (end == i) end = i + 1;  // one CJK character is one word
      }
      const wxString word = paragraph.Mid(i, end - i);
      if (!line.empty() && dc.GetTextExtent(line + word).x > width) {
        lines.push_back(line.Trim());
        line.clear();
        if (word == " ") {
          i = end;
          continue;
        }
      }
      if (line.empty() && dc.GetTextExtent(word).x > width && word.length() > 1) {
        // A word wider than the control: as many characters as fit.
        size_t fit = 1;
        while (fit < word.length() && dc.GetTextExtent(word.Left(fit + 1)).x <= width) ++fit;
        lines.push_back(word.Left(fit));
        i += fit;
        continue;
      }
      line += word;
      i = end;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// The handlers are bound to this event handler: wx drops the bindings when it goes, so
// the control may outlive the object.
struct CColorStatic::Impl : public wxEvtHandler {
  explicit Impl(CColorStatic* owner) : owner(owner) {}
  void OnPaint(wxPaintEvent&) { owner->Paint(); }
  void OnEnter(wxMouseEvent& e) {
    owner->m_hovered = TRUE;
    owner->Redraw();
    e.Skip();
  }
  // Leaving ends the clicked look too.
  void OnLeave(wxMouseEvent& e) {
    owner->m_hovered = FALSE;
    owner->m_clicked = FALSE;
    owner->Redraw();
    e.Skip();
  }
  // The click also reaches the dialog as the label's command.
  void OnClick(wxMouseEvent& e) {
    e.Skip();
    wxWindow* window = owner->m_window;
    if (!wxRect(window->GetClientSize()).Contains(e.GetPosition())) return;
    owner->m_clicked = TRUE;
    owner->Redraw();
    wxCommandEvent click(wxEVT_BUTTON, window->GetId());
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
  }
  CColorStatic* owner;
  wxFont font;
  wxString text;
};

CColorStatic::CColorStatic() : m_impl(new Impl(this)) {
  const COLORREF text = ColorRefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
  const COLORREF face = ColorRefOf(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  for (int i = 0; i < 3; ++i) {
    m_text[i] = text;
    m_textBk[i] = face;
    m_fill[i] = face;
  }
}

CColorStatic::~CColorStatic() = default;

BOOL CColorStatic::SubclassWindow(wxWindow* window) {
  if (!window || m_window) return FALSE;
  m_window = window;
  m_impl->text = window->GetLabel();
  m_impl->font = window->GetFont().IsOk() ? window->GetFont() : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  window->SetBackgroundStyle(wxBG_STYLE_PAINT);
  window->Bind(wxEVT_PAINT, &Impl::OnPaint, m_impl.get());
  window->Bind(wxEVT_ENTER_WINDOW, &Impl::OnEnter, m_impl.get());
  window->Bind(wxEVT_LEAVE_WINDOW, &Impl::OnLeave, m_impl.get());
  window->Bind(wxEVT_LEFT_UP, &Impl::OnClick, m_impl.get());
  Redraw();
  return TRUE;
}

void CColorStatic::Paint() {
  wxAutoBufferedPaintDC dc(m_window);
  const State state = GetState();
  const wxSize size = m_window->GetClientSize();
  wxColour fill = ColourOf(m_fill[state]);
  if (m_parentBackground && m_window->GetParent()) fill = m_window->GetParent()->GetBackgroundColour();
  dc.SetBrush(wxBrush(fill));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.SetFont(m_impl->font);
  dc.SetTextForeground(ColourOf(m_text[state]));
  if (m_transparent) {
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  } else {
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(ColourOf(m_textBk[state]));
  }
  // Left, centred or right as the control's style says; a control centred vertically too
  // shows one line in the middle.
  const long style = m_window->GetWindowStyleFlag();
  const int align = (style & wxALIGN_CENTRE_HORIZONTAL) ? wxALIGN_CENTRE_HORIZONTAL
                    : (style & wxALIGN_RIGHT)           ? wxALIGN_RIGHT
                                                        : wxALIGN_LEFT;
  const wxRect area(size);
  if (style & wxALIGN_CENTRE_VERTICAL) {
    wxString line = m_impl->text;
    line.Replace("\n", " ");
    dc.DrawLabel(line, area, align | wxALIGN_CENTRE_VERTICAL);
    return;
  }
  const int lineHeight = dc.GetCharHeight();
  int y = 0;
  for (const wxString& line : WrapLines(dc, m_impl->text, size.x)) {
    dc.DrawLabel(line, wxRect(0, y, size.x, lineHeight), align | wxALIGN_TOP);
    y += lineHeight;
    if (y >= size.y) break;
  }
}

CColorStatic::State CColorStatic::GetState() const {
  return m_clicked ? STATE_CLICKED : m_hovered ? STATE_HOVERED : STATE_NORMAL;
}

void CColorStatic::SetTextColor(COLORREF color, int states) { SetStates(m_text, color, states); }
void CColorStatic::SetTextBkColor(COLORREF color, int states) { SetStates(m_textBk, color, states); }
void CColorStatic::SetBkColor(COLORREF color, int states) { SetStates(m_fill, color, states); }
void CColorStatic::GetTextColor(COLORREF* colors, int states) const { GetStates(m_text, colors, states); }
void CColorStatic::GetTextBkColor(COLORREF* colors, int states) const { GetStates(m_textBk, colors, states); }
void CColorStatic::GetBkColor(COLORREF* colors, int states) const { GetStates(m_fill, colors, states); }

BOOL CColorStatic::SetBold(BOOL on, BOOL redraw) {
  m_fontStyle = on ? (m_fontStyle | 1) : (m_fontStyle & ~1);
  m_impl->font.SetWeight(on ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  if (redraw) Redraw();
  return m_impl->font.IsOk();
}

BOOL CColorStatic::SetItalic(BOOL on, BOOL redraw) {
  m_fontStyle = on ? (m_fontStyle | 2) : (m_fontStyle & ~2);
  m_impl->font.SetStyle(on ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  if (redraw) Redraw();
  return m_impl->font.IsOk();
}

BOOL CColorStatic::SetUnderline(BOOL on, BOOL redraw) {
  m_fontStyle = on ? (m_fontStyle | 4) : (m_fontStyle & ~4);
  m_impl->font.SetUnderlined(on != FALSE);
  if (redraw) Redraw();
  return m_impl->font.IsOk();
}

BOOL CColorStatic::SetFont(const wxFont& font, BOOL redraw) {
  if (!font.IsOk()) return FALSE;
  m_impl->font = font;
  if (redraw) Redraw();
  return TRUE;
}

BOOL CColorStatic::SetFontName(const std::wstring& face, int, BOOL redraw) {
  return SetFontFace(face.substr(0, 31), 16, redraw);
}

BOOL CColorStatic::SetFontFace(const std::wstring& face, int pixelHeight, BOOL redraw) {
  wxFont font = m_impl->font.IsOk() ? m_impl->font : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  const wxString mapped = MapFontFace(face, 0);
  if (!mapped.empty()) font.SetFaceName(mapped);
  font.SetPixelSize(wxSize(0, pixelHeight));
  return SetFont(font, redraw);
}

void CColorStatic::SetTransparent(BOOL on) {
  m_transparent = on;
  Redraw();
}

void CColorStatic::SetParentBackground(BOOL on) {
  m_parentBackground = on;
  Redraw();
}

BOOL CColorStatic::SetHandCursor(BOOL on) {
  if (!m_window) return FALSE;
  m_window->SetCursor(on ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
  return TRUE;
}

void CColorStatic::SetWindowText(const std::wstring& text) {
  m_impl->text = wxString(text.c_str());
  if (m_window) m_window->SetLabel(m_impl->text);
  Redraw();
}

std::wstring CColorStatic::GetWindowText() const { return m_impl->text.ToStdWstring(); }

void CColorStatic::Redraw() {
  if (!m_window) return;
  m_window->Refresh();
  m_window->Update();
}
