#include "client/ide/vantrel/codeedit/scintillabase.h"

#include <cstring>
#include <vector>

#include <wx/stc/stc.h>

#include "client/common/text/codepage.h"

void CScintillaBase::Attach(wxStyledTextCtrl* window) {
  m_window = window;
  m_searchFlags = 0;
  m_directFunction = Send(SCI_GETDIRECTFUNCTION);
  m_directPointer = Send(SCI_GETDIRECTPOINTER);
}

intptr_t CScintillaBase::Send(int message, uintptr_t wParam, intptr_t lParam) const {
  if (!m_window) return 0;
  return m_window->SendMsg(message, wParam, lParam);
}

int CScintillaBase::GetText(int size, char* buffer) const {
  int length = GetTextLength();
  if (size <= length) return length;
  return static_cast<int>(CallDirect(SCI_GETTEXT, size, reinterpret_cast<intptr_t>(buffer)));
}

std::string CScintillaBase::GetAllText() const {
  int length = GetTextLength();
  std::string text(static_cast<size_t>(length) + 1, '\0');
  CallDirect(SCI_GETTEXT, length + 1, reinterpret_cast<intptr_t>(&text[0]));
  text.resize(length);
  return text;
}

std::string CScintillaBase::GetLine(int line) const {
  int length = LineLength(line);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  CallDirect(SCI_GETLINE, line, reinterpret_cast<intptr_t>(&text[0]));
  text.resize(length);
  return text;
}

bool CScintillaBase::SelectWordAtCaret() const {
  int caret = GetCurrentPos();
  int start = WordStartPosition(caret), end = WordEndPosition(caret);
  CallDirect(SCI_SETSELECTIONSTART, start);
  CallDirect(SCI_SETSELECTIONEND, end);
  return end > start;
}

std::string CScintillaBase::GetWordAtCaret() const {
  int caret = GetCurrentPos();
  return GetTextRangeString(WordStartPosition(caret), WordEndPosition(caret));
}

void CScintillaBase::FillIndicator(int indicator, int start, int length) const {
  CallDirect(SCI_SETINDICATORCURRENT, indicator);
  CallDirect(SCI_INDICATORFILLRANGE, start, length);
}

void CScintillaBase::ClearIndicator(int indicator) const {
  CallDirect(SCI_SETINDICATORCURRENT, indicator);
  CallDirect(SCI_INDICATORCLEARRANGE, 0, GetTextLength());
}

void CScintillaBase::StyleSetFont(int style, const std::wstring& font) const {
  SendText(SCI_STYLESETFONT, style, WStringToMultiByte(font, CP_UTF8));
}

std::string CScintillaBase::GetTextRangeString(int start, int end) const {
  if (end < start) std::swap(start, end);
  std::string text(static_cast<size_t>(end - start) + 1, '\0');
  SciTextRange range{{start, end}, &text[0]};
  Send(SCI_GETTEXTRANGE, 0, reinterpret_cast<intptr_t>(&range));
  text.resize(end - start);
  return text;
}

std::wstring CScintillaBase::GetTextRangeWide(int start, int end) const {
  std::string bytes = GetTextRangeString(start, end);
  UINT codePage = static_cast<UINT>(Send(SCI_GETCODEPAGE));
  return CCodePageConverter::GetInstance().ToWideN(bytes.data(), codePage ? codePage : CP_UTF8,
                                                   static_cast<int>(bytes.size()));
}

std::wstring CScintillaBase::GetSelectedTextWide() const {
  return GetTextRangeWide(GetSelectionStart(), GetSelectionEnd());
}

void CScintillaBase::InsertTextAtCaret(const std::wstring& text) const {
  if (IsReadOnly()) return;
  std::string bytes =
      CCodePageConverter::GetInstance().ToMultiByte(text.c_str(), CP_UTF8, static_cast<int>(text.size()));
  int caret = GetCurrentPos();
  SendText(SCI_INSERTTEXT, static_cast<uintptr_t>(-1), bytes);
  GotoPos(caret + static_cast<int>(bytes.size()));
}

int CScintillaBase::Find(const char* text, int from, int to) const {
  SciTextToFind find{{from, to}, text, {-1, -1}};
  int found = static_cast<int>(Send(SCI_FINDTEXT, m_searchFlags, reinterpret_cast<intptr_t>(&find)));
  if (found < 0) return 0;
  GotoPos(static_cast<int>(find.chrgText.cpMin));
  CallDirect(SCI_SETSEL, find.chrgText.cpMin, find.chrgText.cpMax);
  return 1;
}

int CScintillaBase::FindNext(const char* text) const {
  if (!text) return 0;
  return Find(text, GetCurrentPos() + 1, static_cast<int>(Send(SCI_GETLENGTH)));
}

int CScintillaBase::FindPrevious(const char* text) const {
  if (!text) return 0;
  int start = GetSelectionStart();
  if (start < 0) start = GetCurrentPos();
  return Find(text, start - 1, 0);
}

void CScintillaBase::ReplaceSelection(const char* text) const {
  if (!text) return;
  Send(SCI_TARGETFROMSELECTION);
  Send((m_searchFlags & SCFIND_REGEXP) ? SCI_REPLACETARGETRE : SCI_REPLACETARGET, std::strlen(text),
       reinterpret_cast<intptr_t>(text));
}

int CScintillaBase::ReplaceAll(const char* find, const char* replacement, bool inSelection) const {
  if (!find || !replacement || !*find) return 0;
  const std::string what = find, with = replacement;  // UTF-8 already: any length
  const int replaceMessage = (m_searchFlags & SCFIND_REGEXP) ? SCI_REPLACETARGETRE : SCI_REPLACETARGET;
  auto currentEnd = [&] { return inSelection ? GetSelectionEnd() : GetTextLength(); };
  Send(SCI_SETSEARCHFLAGS, m_searchFlags);
  int end = currentEnd();
  SetTargetStart(inSelection ? GetSelectionStart() : 0);
  SetTargetEnd(end);
  int count = 0;
  int p = static_cast<int>(Send(SCI_SEARCHINTARGET, what.size(), reinterpret_cast<intptr_t>(what.c_str())));
  while (p >= 0 && p < end) {
    int matchEnd = static_cast<int>(Send(SCI_GETTARGETEND));
    int r = static_cast<int>(Send(replaceMessage, with.size(), reinterpret_cast<intptr_t>(with.c_str())));
    ++count;
    int next = p + r;
    end = currentEnd();
    if (matchEnd == p) {  // an empty match: go on one character past it, or stop at the end
      if (next >= end) break;
      next = static_cast<int>(Send(SCI_POSITIONAFTER, next));
    }
    SetTargetStart(next);
    SetTargetEnd(end);
    p = static_cast<int>(Send(SCI_SEARCHINTARGET, what.size(), reinterpret_cast<intptr_t>(what.c_str())));
  }
  return count;
}
