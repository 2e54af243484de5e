#pragma once
// CScintillaBase: the thin layer through which the script editor talks to its editor
// window (a wxStyledTextCtrl): one small member per message, find and replace with the
// stored search flags, and text ranges between the editor's UTF-8 and wide strings.
// Every member runs on the GUI thread that owns the window.
#include <cstdint>
#include <string>
#include <utility>

#include "client/ide/vantrel/codeedit/scimessages.h"

class wxStyledTextCtrl;

class CScintillaBase {
 public:
  CScintillaBase() = default;
  explicit CScintillaBase(wxStyledTextCtrl* window) { Attach(window); }
  virtual ~CScintillaBase() = default;
  CScintillaBase(const CScintillaBase&) = delete;
  CScintillaBase& operator=(const CScintillaBase&) = delete;

  // Binds the window; clears the search flags and fetches the direct function and pointer.
  void Attach(wxStyledTextCtrl* window);
  wxStyledTextCtrl* GetWindow() const { return m_window; }
  virtual CScintillaBase& SetSearchFlags(int flags) {
    m_searchFlags = flags;
    return *this;
  }
  int GetSearchFlags() const { return m_searchFlags; }

  // Both go to the window's message handler (there is no bypass of a message queue here).
  intptr_t Send(int message, uintptr_t wParam = 0, intptr_t lParam = 0) const;
  intptr_t CallDirect(int message, uintptr_t wParam = 0, intptr_t lParam = 0) const {
    return Send(message, wParam, lParam);
  }
  intptr_t SendText(int message, uintptr_t wParam, const std::string& text) const {
    return Send(message, wParam, reinterpret_cast<intptr_t>(text.c_str()));
  }
  void SetProperty(const std::string& name, const std::string& value) const {
    Send(SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(name.c_str()), reinterpret_cast<intptr_t>(value.c_str()));
  }

  // Text.
  int GetTextLength() const { return static_cast<int>(CallDirect(SCI_GETTEXTLENGTH)); }
  // The text into the buffer when `size` holds it and its terminator; else only the length.
  int GetText(int size, char* buffer) const;
  std::string GetAllText() const;
  void ReplaceSel(const std::string& text) const { SendText(SCI_REPLACESEL, 0, text); }
  int GetCharAt(int position) const { return static_cast<int>(CallDirect(SCI_GETCHARAT, position)); }
  int GetStyleAt(int position) const { return static_cast<int>(CallDirect(SCI_GETSTYLEAT, position)); }
  void SelectAll() const { CallDirect(SCI_SELECTALL); }
  bool GetModify() const { return CallDirect(SCI_GETMODIFY) != 0; }
  bool IsReadOnly() const { return CallDirect(SCI_GETREADONLY) != 0; }

  // Lines.
  int GetLineCount() const { return static_cast<int>(CallDirect(SCI_GETLINECOUNT)); }
  int PositionFromLine(int line) const { return static_cast<int>(CallDirect(SCI_POSITIONFROMLINE, line)); }
  int GetLineEndPosition(int line) const { return static_cast<int>(CallDirect(SCI_GETLINEENDPOSITION, line)); }
  int LineLength(int line) const { return static_cast<int>(CallDirect(SCI_LINELENGTH, line)); }
  std::string GetLine(int line) const;
  int LineFromPosition(int position) const { return static_cast<int>(CallDirect(SCI_LINEFROMPOSITION, position)); }
  int GetCaretLine() const { return LineFromPosition(GetCurrentPos()); }
  int GetColumn(int position) const { return static_cast<int>(CallDirect(SCI_GETCOLUMN, position)); }
  int GetCaretColumn() const { return GetColumn(GetCurrentPos()); }
  int GetIndent() const { return static_cast<int>(CallDirect(SCI_GETINDENT)); }
  int GetTabWidth() const { return static_cast<int>(CallDirect(SCI_GETTABWIDTH)); }
  void SetLineIndentation(int line, int indentation) const { CallDirect(SCI_SETLINEINDENTATION, line, indentation); }

  // Caret and selection.
  int GetCurrentPos() const { return static_cast<int>(CallDirect(SCI_GETCURRENTPOS)); }
  void GotoPos(int position) const { CallDirect(SCI_GOTOPOS, position); }
  int GetSelectionStart() const { return static_cast<int>(CallDirect(SCI_GETSELECTIONSTART)); }
  int GetSelectionEnd() const { return static_cast<int>(CallDirect(SCI_GETSELECTIONEND)); }
  int GetSelectionLength() const { return GetSelectionEnd() - GetSelectionStart(); }
  // The larger position becomes the anchor, the smaller the caret.
  void SetSel(int a, int b) const { CallDirect(SCI_SETSEL, a > b ? a : b, a > b ? b : a); }
  std::pair<int, int> GetSelection() const { return {GetSelectionStart(), GetSelectionEnd()}; }
  bool SelectWordAtCaret() const;

  // Words.
  int WordStartPosition(int position) const { return static_cast<int>(CallDirect(SCI_WORDSTARTPOSITION, position, 1)); }
  int WordEndPosition(int position) const { return static_cast<int>(CallDirect(SCI_WORDENDPOSITION, position, 1)); }
  std::string GetWordAtCaret() const;

  // Target.
  void SetTargetStart(int position) const { CallDirect(SCI_SETTARGETSTART, position); }
  void SetTargetEnd(int position) const { CallDirect(SCI_SETTARGETEND, position); }
  void ReplaceTarget(const std::string& text) const { SendText(SCI_REPLACETARGET, static_cast<uintptr_t>(-1), text); }

  // Undo and clipboard.
  void BeginUndoAction() const { CallDirect(SCI_BEGINUNDOACTION); }
  void EndUndoAction() const { CallDirect(SCI_ENDUNDOACTION); }
  bool CanUndo() const { return CallDirect(SCI_CANUNDO) != 0; }
  bool CanRedo() const { return CallDirect(SCI_CANREDO) != 0; }
  bool CanPaste() const { return CallDirect(SCI_CANPASTE) != 0; }
  void Undo() const {
    if (CanUndo()) CallDirect(SCI_UNDO);
  }
  void Redo() const {
    if (CanRedo()) CallDirect(SCI_REDO);
  }
  void Cut() const {
    if (GetSelectionLength() != 0) CallDirect(SCI_CUT);
  }
  void Copy() const {
    if (GetSelectionLength() != 0) CallDirect(SCI_COPY);
  }
  void Paste() const {
    if (CanPaste()) CallDirect(SCI_PASTE);
  }

  // Deletion and indentation keys, unless read-only.
  void ClearSelection() const {
    if (!IsReadOnly()) ReplaceSel(std::string());
  }
  void DelWordLeft() const { Unless(SCI_DELWORDLEFT); }
  void DelWordRight() const { Unless(SCI_DELWORDRIGHT); }
  void DeleteWord() const {
    DelWordLeft();
    DelWordRight();
  }
  void LineDelete() const { Unless(SCI_LINEDELETE); }
  void DelLineLeft() const { Unless(SCI_DELLINELEFT); }
  void DelLineRight() const { Unless(SCI_DELLINERIGHT); }
  void Tab() const { Unless(SCI_TAB); }
  void BackTab() const { Unless(SCI_BACKTAB); }

  // Case and zoom.
  void UpperCase() const { CallDirect(SCI_UPPERCASE); }
  void LowerCase() const { CallDirect(SCI_LOWERCASE); }
  void ZoomIn() const { CallDirect(SCI_ZOOMIN); }
  void ZoomOut() const { CallDirect(SCI_ZOOMOUT); }

  // Folding.
  bool GetFoldExpanded(int line) const { return CallDirect(SCI_GETFOLDEXPANDED, line) != 0; }
  void ToggleFold(int line) const { CallDirect(SCI_TOGGLEFOLD, line); }
  int GetFoldLevelNumber(int line) const {
    return static_cast<int>(CallDirect(SCI_GETFOLDLEVEL, line)) & SC_FOLDLEVELNUMBERMASK;
  }

  // Indicators and bookmarks.
  void FillIndicator(int indicator, int start, int length) const;
  void ClearIndicator(int indicator) const;
  void AddBookmark(int line) const { CallDirect(SCI_MARKERADD, line, 24); }
  void DeleteAllBookmarks() const { CallDirect(SCI_MARKERDELETEALL, 24); }

  // Styles.
  void StyleSetFont(int style, const std::wstring& font) const;
  void StyleSetSize(int style, int size) const { CallDirect(SCI_STYLESETSIZE, style, size); }
  void StyleSetFore(int style, int colour) const { CallDirect(SCI_STYLESETFORE, style, colour); }
  void StyleSetBack(int style, int colour) const { CallDirect(SCI_STYLESETBACK, style, colour); }
  void StyleSetBold(int style, bool on) const { CallDirect(SCI_STYLESETBOLD, style, on); }
  void StyleSetItalic(int style, bool on) const { CallDirect(SCI_STYLESETITALIC, style, on); }
  void StyleSetUnderline(int style, bool on) const { CallDirect(SCI_STYLESETUNDERLINE, style, on); }

  // View settings, one message each.
  void SetWrapIndentMode(int mode) const { Send(SCI_SETWRAPINDENTMODE, mode == 1 || mode == 2 ? mode : 0); }
  void SetViewWhiteSpace(bool show) const { Send(SCI_SETVIEWWS, show ? 1 : 0); }
  void SetViewEol(bool show) const { Send(SCI_SETVIEWEOL, show ? 1 : 0); }
  void SetIndentGuides(bool show) const { Send(SCI_SETINDENTATIONGUIDES, show ? 3 : 0); }
  void SetWrapMode(int mode) const { Send(SCI_SETWRAPMODE, mode); }
  void SetWrapSymbol(bool show) const {
    Send(SCI_SETWRAPVISUALFLAGSLOCATION, 0);
    Send(SCI_SETWRAPVISUALFLAGS, show ? 1 : 0);
  }

  // Ranges.
  std::string GetTextRangeString(int start, int end) const;
  std::wstring GetTextRangeWide(int start, int end) const;
  std::wstring GetSelectedTextWide() const;
  // Unless read-only: the UTF-8 text inserted at the caret, the caret behind it.
  void InsertTextAtCaret(const std::wstring& text) const;

  // Find and replace; texts in the ANSI code page (UTF-8 here). Null texts find nothing.
  int FindNext(const char* text) const;
  int FindPrevious(const char* text) const;
  void ReplaceSelection(const char* text) const;
  // Replaces every match (of any length; an empty match moves the search one character
  // on) in the selection or the whole text; returns the number of replacements.
  int ReplaceAll(const char* find, const char* replacement, bool inSelection) const;

 private:
  void Unless(int message) const {
    if (!IsReadOnly()) CallDirect(message);
  }
  int Find(const char* text, int from, int to) const;

  wxStyledTextCtrl* m_window = nullptr;
  int m_searchFlags = 0;
  intptr_t m_directFunction = 0;
  intptr_t m_directPointer = 0;
};

// The component's range structures, as it publishes them.
struct SciCharacterRange {
  long cpMin;
  long cpMax;
};
struct SciTextRange {
  SciCharacterRange chrg;
  char* lpstrText;
};
struct SciTextToFind {
  SciCharacterRange chrg;
  const char* lpstrText;
  SciCharacterRange chrgText;
};
