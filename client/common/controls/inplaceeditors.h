#pragma once
// The in-place editors of the step grid's cells: a one-line edit with an optional set of
// allowed characters, a drop-down list of choices and a push button. Each kind has one
// process-wide instance whose window is made over a cell when shown and goes when editing
// ends; the edit and the list hand their text to the grid's end-of-label-edit
// (CListCtrlCl::EndLabelEdit), the starting text when Esc ended the editing.
#include <string>
#include <vector>

#include "platform/base/types.h"

class CListCtrlCl;
class wxButton;
class wxOwnerDrawnComboBox;
class wxRect;
class wxTextCtrl;

class CInPlaceEditor {
 public:
  static CInPlaceEditor* GetInstance();
  static void DeleteInstance();
  // TRUE when the window existed already, else whether it could be made.
  BOOL Show(DWORD style, const wxRect& rect, CListCtrlCl* list, int id, int row, int column,
            const std::wstring& allowed, const std::wstring& startText);
  wxTextCtrl* GetWindow() const { return m_window; }
  // Whether a typed character passes the allowed set (copy, cut, paste and Backspace always do).
  bool AcceptsChar(wchar_t c) const;
  // Whether a pasted text passes: every character allowed, or no allowed set at all.
  bool AcceptsPaste(const std::wstring& text) const;
  // Esc (cancel) or Enter: the editing ends and the grid receives the text.
  void EndEdit(bool cancel);

 private:
  CInPlaceEditor() = default;
  ~CInPlaceEditor();
  void Finish();

  wxTextCtrl* m_window = nullptr;
  CListCtrlCl* m_list = nullptr;
  int m_row = -1, m_column = -1;
  bool m_cancelled = false;
  bool m_finishing = false;
  std::wstring m_allowed, m_startText;
};

class CInPlaceCombo {
 public:
  static CInPlaceCombo* GetInstance();
  static void DeleteInstance();
  // The starting text is the choice at `selection` (when not -1), else `text`.
  BOOL Show(DWORD style, int itemHeight, const wxRect& rect, CListCtrlCl* list, int id, int row, int column,
            const std::vector<std::wstring>& choices, const std::wstring& text, int selection);
  wxOwnerDrawnComboBox* GetWindow() const { return m_window; }
  void EndEdit(bool cancel);

 private:
  CInPlaceCombo() = default;
  ~CInPlaceCombo();
  void Finish();

  wxOwnerDrawnComboBox* m_window = nullptr;
  CListCtrlCl* m_list = nullptr;
  int m_itemHeight = 20;
  int m_row = -1, m_column = -1;
  bool m_cancelled = false;
  bool m_finishing = false;
  std::wstring m_startText;
  std::vector<std::wstring> m_choices;
};

class CInPlaceButton {
 public:
  static CInPlaceButton* GetInstance();
  static void DeleteInstance();
  static bool HasInstance();
  BOOL Show(DWORD style, const wxRect& rect, CListCtrlCl* list, int id, int row, int column,
            const std::wstring& caption);
  wxButton* GetWindow() const { return m_window; }

 private:
  CInPlaceButton() = default;
  ~CInPlaceButton();
  wxButton* m_window = nullptr;
  int m_row = -1, m_column = -1;
};
