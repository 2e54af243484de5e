#include "client/common/controls/inplaceeditors.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/odcombo.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "client/common/controls/listctrlcl.h"

namespace {
CInPlaceEditor* g_editor = nullptr;
CInPlaceCombo* g_combo = nullptr;
CInPlaceButton* g_button = nullptr;

// Item drawing of the choice list: white, the text centred.
class CChoiceList : public wxOwnerDrawnComboBox {
 public:
  CChoiceList(wxWindow* parent, int id, const wxRect& rect, int itemHeight)
      : wxOwnerDrawnComboBox(parent, id, wxEmptyString, rect.GetPosition(), rect.GetSize(), 0, nullptr, wxCB_READONLY),
        m_itemHeight(itemHeight) {}

 private:
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override {
    if (item == wxNOT_FOUND) return;
    wxRect area = rect;
    if (flags & wxODCB_PAINTING_CONTROL) area.x += 20;
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rect);
    dc.SetTextForeground(wxSystemSettings::GetColour((flags & wxODCB_PAINTING_SELECTED) ? wxSYS_COLOUR_BTNTEXT
                                                                                        : wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawLabel(GetString(item), area, wxALIGN_CENTER);
  }
  wxCoord OnMeasureItem(size_t) const override { return m_itemHeight; }
  int m_itemHeight;
};
}  // namespace

CInPlaceEditor* CInPlaceEditor::GetInstance() {
  if (!g_editor) g_editor = new CInPlaceEditor;
  return g_editor;
}

void CInPlaceEditor::DeleteInstance() {
  delete g_editor;
  g_editor = nullptr;
}

CInPlaceEditor::~CInPlaceEditor() {
  if (m_window) m_window->Destroy();
}

BOOL CInPlaceEditor::Show(DWORD, const wxRect& rect, CListCtrlCl* list, int id, int row, int column,
                          const std::wstring& allowed, const std::wstring& startText) {
  m_list = list;
  m_row = row;
  m_column = column;
  m_allowed = allowed;
  m_startText = startText;
  m_cancelled = false;
  if (m_window) return TRUE;
  if (!list) return FALSE;
  m_window = new wxTextCtrl(list->GetBody(), id, startText, rect.GetPosition(), rect.GetSize(), wxTE_PROCESS_ENTER);
  m_window->SetFont(list->GetFont());
  m_window->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      EndEdit(key == WXK_ESCAPE);
      return;
    }
    if (event.ControlDown() || AcceptsChar(static_cast<wchar_t>(event.GetUnicodeKey()))) {
      event.Skip();
      return;
    }
    wxBell();
  });
  m_window->Bind(wxEVT_TEXT_PASTE, [this](wxClipboardTextEvent& event) {
    wxString text;
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText();
      wxTheClipboard->Close();
    }
    if (AcceptsPaste(text.ToStdWstring())) event.Skip();
  });
  m_window->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    Finish();
  });
  m_window->SetFocus();
  m_window->SelectAll();
  return TRUE;
}

bool CInPlaceEditor::AcceptsChar(wchar_t c) const {
  if (m_allowed.empty() || c == 3 || c == 8 || c == 22 || c == 24) return true;
  return m_allowed.find(c) != std::wstring::npos;
}

bool CInPlaceEditor::AcceptsPaste(const std::wstring& text) const {
  if (m_allowed.empty()) return true;
  return text.find_first_not_of(m_allowed) == std::wstring::npos;
}

void CInPlaceEditor::EndEdit(bool cancel) {
  if (cancel) m_cancelled = true;
  Finish();
}

void CInPlaceEditor::Finish() {
  if (!m_window || m_finishing) return;
  m_finishing = true;
  std::wstring text = m_cancelled ? m_startText : m_window->GetValue().ToStdWstring();
  wxTextCtrl* window = m_window;
  m_window = nullptr;
  window->Hide();
  wxTheApp->ScheduleForDestruction(window);  // may be inside one of its own handlers
  if (m_list) m_list->EndLabelEdit(m_row, m_column, text);
  m_finishing = false;
}

CInPlaceCombo* CInPlaceCombo::GetInstance() {
  if (!g_combo) g_combo = new CInPlaceCombo;
  return g_combo;
}

void CInPlaceCombo::DeleteInstance() {
  delete g_combo;
  g_combo = nullptr;
}

CInPlaceCombo::~CInPlaceCombo() {
  if (m_window) m_window->Destroy();
}

BOOL CInPlaceCombo::Show(DWORD, int itemHeight, const wxRect& rect, CListCtrlCl* list, int id, int row, int column,
                         const std::vector<std::wstring>& choices, const std::wstring& text, int selection) {
  m_itemHeight = itemHeight;
  m_list = list;
  m_row = row;
  m_column = column;
  m_cancelled = false;
  m_choices = choices;
  if (selection >= 0 && selection < static_cast<int>(choices.size()))
    m_startText = choices[selection];
  else if (!text.empty())
    m_startText = text;
  if (m_window) return TRUE;
  if (!list) return FALSE;
  m_window = new CChoiceList(list->GetBody(), id, rect, itemHeight);
  m_window->SetFont(list->GetFont());
  for (const std::wstring& choice : m_choices) m_window->Append(choice);
  if (selection >= 0 && selection < static_cast<int>(m_choices.size())) m_window->SetSelection(selection);
  m_window->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    int key = event.GetKeyCode();
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      EndEdit(key == WXK_ESCAPE);
      return;
    }
    event.Skip();
  });
  m_window->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { m_window->CallAfter([this] { Finish(); }); });
  m_window->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    event.Skip();
    if (m_window && !m_window->IsPopupShown()) Finish();
  });
  m_window->SetFocus();
  return TRUE;
}

void CInPlaceCombo::EndEdit(bool cancel) {
  if (cancel) m_cancelled = true;
  Finish();
}

void CInPlaceCombo::Finish() {
  if (!m_window || m_finishing) return;
  m_finishing = true;
  int selected = m_window->GetSelection();
  // Left without a choice: the cell keeps what it had.
  std::wstring text = m_cancelled || selected < 0 ? m_startText : m_window->GetString(selected).ToStdWstring();
  wxOwnerDrawnComboBox* window = m_window;
  m_window = nullptr;
  window->Hide();
  wxTheApp->ScheduleForDestruction(window);  // may be inside one of its own handlers
  if (m_list) m_list->EndLabelEdit(m_row, m_column, text);
  m_finishing = false;
}

CInPlaceButton* CInPlaceButton::GetInstance() {
  if (!g_button) g_button = new CInPlaceButton;
  return g_button;
}

void CInPlaceButton::DeleteInstance() {
  delete g_button;
  g_button = nullptr;
}

bool CInPlaceButton::HasInstance() { return g_button != nullptr; }

CInPlaceButton::~CInPlaceButton() {
  if (m_window) m_window->Destroy();
}

BOOL CInPlaceButton::Show(DWORD, const wxRect& rect, CListCtrlCl* list, int id, int row, int column,
                          const std::wstring& caption) {
  m_row = row;
  m_column = column;
  if (m_window) return TRUE;
  if (!list) return FALSE;
  m_window = new wxButton(list->GetBody(), id, caption, rect.GetPosition(), rect.GetSize());
  m_window->SetFont(list->GetFont());
  m_window->SetFocus();
  return TRUE;
}
