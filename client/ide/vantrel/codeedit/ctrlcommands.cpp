// Text commands of the editor control: tabs and blanks, trailing blanks, comments, case,
// navigation, the mark, loading a file's bytes and choosing a code page.
#include <fstream>
#include <iterator>

#include "client/common/text/codepage.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"
#include "client/ide/vantrel/codeedit/texthelpers.h"
#include "platform/base/wide.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/msgbox.h"

enum : int { SCI_ADDTEXT_ = 2001, SCI_GOTOLINE_ = 2024 };

struct CScintillaCtrl::SavedSelection {
  bool caretAtStart;
  int startLine, startColumn, endLine, endColumn;
};

CScintillaCtrl::SavedSelection CScintillaCtrl::SaveSelection() const {
  int s = GetSelectionStart(), e = GetSelectionEnd();
  return {GetCurrentPos() == s, LineFromPosition(s), GetColumn(s), LineFromPosition(e), GetColumn(e)};
}

void CScintillaCtrl::RestoreSelection(const SavedSelection& saved, int shift) const {
  int s = static_cast<int>(Send(SCI_FINDCOLUMN, saved.startLine, saved.startColumn + shift));
  int e = static_cast<int>(Send(SCI_FINDCOLUMN, saved.endLine, saved.endColumn + shift));
  if (saved.caretAtStart)
    Send(SCI_SETSEL, e, s);
  else
    Send(SCI_SETSEL, s, e);
}

void CScintillaCtrl::ReplaceRange(int start, int end, const std::string& text) const {
  SetTargetStart(start);
  SetTargetEnd(end);
  ReplaceTarget(text);
}

std::pair<int, int> CScintillaCtrl::AffectedLines() const {
  if (GetSelectionLength() == 0) return {0, GetLineCount() - 1};
  return {LineFromPosition(GetSelectionStart()), LineFromPosition(GetSelectionEnd())};
}

namespace {
std::pair<int, int> AffectedRange(const CScintillaBase& c) {
  if (c.GetSelectionLength() != 0) return {c.GetSelectionStart(), c.GetSelectionEnd()};
  return {0, c.GetTextLength()};
}
}  // namespace

void CScintillaCtrl::TabsToSpaces() {
  if (IsReadOnly()) return;
  SavedSelection saved = SaveSelection();
  const int t = GetTabWidth();
  auto [start, end] = AffectedRange(*this);
  std::string text;
  for (int p = start; p < end; ++p) {
    char c = static_cast<char>(GetCharAt(p));
    if (c == '\t')
      text.append(static_cast<size_t>(t - GetColumn(p) % t), ' ');
    else
      text += c;
  }
  ReplaceRange(start, end, text);
  RestoreSelection(saved);
}

void CScintillaCtrl::SpacesToTabs() {
  if (IsReadOnly()) return;
  SavedSelection saved = SaveSelection();
  const int t = GetTabWidth();
  auto [start, end] = AffectedRange(*this);
  std::string text;
  int pending = 0;
  for (int p = start; p < end; ++p) {
    char c = static_cast<char>(GetCharAt(p));
    if (c == ' ') {
      ++pending;
      if (GetColumn(p) % t + 1 == t) {
        text += '\t';
        pending = 0;
      }
      continue;
    }
    if (c != '\t') text.append(static_cast<size_t>(pending), ' ');
    text += c;
    pending = 0;
  }
  text.append(static_cast<size_t>(pending), ' ');
  ReplaceRange(start, end, text);
  RestoreSelection(saved);
}

void CScintillaCtrl::TrimTrailingBlanks() {
  if (IsReadOnly()) return;
  auto [first, last] = AffectedLines();
  BeginUndoAction();
  for (int line = first; line <= last; ++line) {
    int end = GetLineEndPosition(line), start = end;
    while (start > PositionFromLine(line) && (GetCharAt(start - 1) == ' ' || GetCharAt(start - 1) == '\t')) --start;
    if (start < end) ReplaceRange(start, end, std::string());
  }
  EndUndoAction();
}

void CScintillaCtrl::CommentLines(const std::string& prefix) {
  if (IsReadOnly()) return;
  SavedSelection saved = SaveSelection();
  int last = saved.endLine;
  if (saved.endLine > saved.startLine && saved.endColumn == 0) --last;
  std::vector<int> columns;
  int smallest = -1;
  for (int line = saved.startLine; line <= last; ++line) {
    int p = PositionFromLine(line), end = GetLineEndPosition(line);
    while (p < end && (GetCharAt(p) == ' ' || GetCharAt(p) == '\t')) ++p;
    int column = p < end ? GetColumn(p) : -1;
    columns.push_back(column);
    if (column >= 0 && (smallest < 0 || column < smallest)) smallest = column;
  }
  if (smallest < 0) return;
  BeginUndoAction();
  for (int line = saved.startLine; line <= last; ++line) {
    if (columns[line - saved.startLine] < 0) continue;
    if ((Send(SCI_GETFOLDLEVEL, line) & SC_FOLDLEVELHEADERFLAG) && !IsExpanded(line))
      Send(SCI_ENSUREVISIBLEENFORCEPOLICY, line + 1);
    SendText(SCI_INSERTTEXT, Send(SCI_FINDCOLUMN, line, smallest), prefix);
  }
  EndUndoAction();
  RestoreSelection(saved, static_cast<int>(prefix.size()));
  Send(SCI_COLOURISE, 0, -1);
}

void CScintillaCtrl::UncommentLines(const std::string& prefix) {
  if (!IsReadOnly() && !prefix.empty()) {
    int first = LineFromPosition(GetSelectionStart()), last = LineFromPosition(GetSelectionEnd());
    if (last > first && GetColumn(GetSelectionEnd()) == 0) --last;
    BeginUndoAction();
    for (int line = first; line <= last; ++line) {
      int p = PositionFromLine(line), end = GetLineEndPosition(line);
      while (p < end && (GetCharAt(p) == ' ' || GetCharAt(p) == '\t')) ++p;
      if (GetTextRangeString(p, std::min(end, p + static_cast<int>(prefix.size()))) == prefix)
        ReplaceRange(p, p + static_cast<int>(prefix.size()), std::string());
    }
    EndUndoAction();
  }
  Send(SCI_COLOURISE, 0, -1);
}

void CScintillaCtrl::CapitaliseWords() {
  if (IsReadOnly()) return;
  SavedSelection saved = SaveSelection();
  ReplaceSel(Capitalize(GetTextRangeString(GetSelectionStart(), GetSelectionEnd())));
  RestoreSelection(saved);
}

void CScintillaCtrl::InvertCase() {
  if (IsReadOnly()) return;
  SavedSelection saved = SaveSelection();
  ReplaceSel(SwapCase(GetTextRangeString(GetSelectionStart(), GetSelectionEnd())));
  RestoreSelection(saved);
}

void CScintillaCtrl::LeadingBlanksToTabs() {
  const int tab = GetTabWidth() > 0 ? GetTabWidth() : 8;
  auto [first, last] = AffectedLines();
  BeginUndoAction();
  for (int line = first; line <= last; ++line) {
    int start = PositionFromLine(line), end = start;
    const int lineEnd = GetLineEndPosition(line);
    while (end < lineEnd && (GetCharAt(end) == ' ' || GetCharAt(end) == '\t')) ++end;
    const int width = GetColumn(end);
    std::string indent(width / tab, '\t');
    indent.append(width % tab, ' ');
    std::string now = GetTextRangeString(start, end);
    if (now != indent) ReplaceRange(start, end, indent);
  }
  EndUndoAction();
}

void CScintillaCtrl::SelectWordAtCaret() {
  const int caret = GetCurrentPos();
  Send(SCI_SETSEL, WordStartPosition(caret), WordEndPosition(caret));
}

void CScintillaCtrl::SelectLines(int first, int last) {
  Send(SCI_ENSUREVISIBLEENFORCEPOLICY, first);
  Send(SCI_GOTOLINE_, first);
  Send(SCI_SETSEL, PositionFromLine(first), GetLineEndPosition(last));
}

void CScintillaCtrl::InsertReportEventSnippet() {
  InsertTextAtCaret(L"\r\nReporter.ReportEvent(MicPass/MicFail,\"步骤名称\",\"描述\",\"截图\")");
}

void CScintillaCtrl::InsertRunActionSnippet() { InsertTextAtCaret(L"\r\nRunAction(\"ActionName\",OneIteration)"); }

std::wstring CScintillaCtrl::LineTextWide(int line, size_t count) const {
  const std::string bytes = GetLine(line);
  const UINT codePage = static_cast<UINT>(Send(SCI_GETCODEPAGE));
  std::wstring text = CCodePageConverter::GetInstance().ToWideN(bytes.data(), codePage ? codePage : CP_UTF8,
                                                                static_cast<int>(bytes.size()));
  return text.substr(0, count);
}

void CScintillaCtrl::SelectLineAtCaret() {
  int line = GetCaretLine();
  SetSel(PositionFromLine(line), GetLineEndPosition(line));
}

void CScintillaCtrl::GotoLine(int line, bool select) {
  int top = static_cast<int>(Send(SCI_GETFIRSTVISIBLELINE));
  Send(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
  Send(SCI_GOTOLINE_, line);
  if (!select) return;
  int onScreen = static_cast<int>(Send(SCI_LINESONSCREEN));
  if (top + onScreen < line) {
    Send(SCI_GOTOLINE_, line + onScreen / 2);
    Send(SCI_GOTOLINE_, line);
  }
  SetSel(PositionFromLine(line), GetLineEndPosition(line));
}

void CScintillaCtrl::GotoColumn(int column) {
  int line = GetCaretLine();
  int widest = GetColumn(GetLineEndPosition(line)) + 1;
  if (column < 1) column = 1;
  if (column > widest) column = widest;
  GotoLine(line, false);
  GotoPos(static_cast<int>(Send(SCI_FINDCOLUMN, line, column - 1)));
}

void CScintillaCtrl::ToggleMark() {
  if (m_markSet) {
    Send(SCI_SETSEL, m_markPosition, GetCurrentPos());
    m_markPosition = 0;
  } else {
    m_markPosition = GetCurrentPos();
  }
  m_markSet = !m_markSet;
}

void CScintillaCtrl::InsertBytesAtCaret(const std::string& bytes) {
  if (IsReadOnly()) return;
  // With its length, so NUL bytes go in as well; the caret stays before the text.
  int caret = GetCurrentPos();
  Send(SCI_ADDTEXT_, bytes.size(), reinterpret_cast<intptr_t>(bytes.data()));
  GotoPos(caret);
}

bool CScintillaCtrl::LoadFileAtCaret() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_READONLY | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                  L"Chart Files (*.xlc)|*.xlc|Worksheet Files (*.xls)|*.xls|Data Files (*.xlc;*.xls)|*.xlc; "
                  L"*.xls|All Files (*.*)|*.*||");
  if (dlg.DoModal() != IDOK) return false;
  return LoadFileAtCaret(WideToUtf8(dlg.GetPathName()));
}

bool CScintillaCtrl::LoadFileAtCaret(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;  // a file that cannot be opened is ignored
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    MessageBox(nullptr, L"读取文件失败!", L"出错提示", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  InsertBytesAtCaret(bytes);
  return true;
}

void CScintillaCtrl::ChooseCodePage(const std::string& text) {
  auto starts = [&](const char* bom) { return text.compare(0, std::char_traits<char>::length(bom), bom) == 0; };
  if (starts("\xFE\xFF") || starts("\xFF\xFE") || starts("\xEF\xBB\xBF")) {
    Send(SCI_SETCODEPAGE, 65001);
    return;
  }
  for (size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int follow = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    for (int k = 1; k <= follow; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        Send(SCI_SETCODEPAGE, 936);
        return;
      }
    }
    i += follow;
  }
}

int CScintillaCtrl::FindLineContaining(const std::string& text) const {
  const int count = GetLineCount();
  for (int line = 0; line < count; ++line)
    if (Trim(GetLine(line).substr(0, 255)).find(text) != std::string::npos) return line;
  return 0;
}
