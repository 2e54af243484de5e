#include "client/ide/vantrel/codeedit/bracefoldassist.h"

#include <cstring>

#include "client/ide/vantrel/codeedit/propertyset.h"
#include "platform/base/module.h"

enum : int { SCI_GETSTYLEBITSNEEDED_ = 4011 };

bool CBraceFoldAssist::IsBrace(int ch) { return ch != 0 && std::strchr("{[()]}", ch) != nullptr; }

bool CBraceFoldAssist::FindMatchingBrace(int& brace, int& opposite) const {
  const CScintillaBase& e = m_editor;
  const int mask = (1 << e.CallDirect(SCI_GETSTYLEBITSNEEDED_)) - 1;
  const int caret = e.GetCurrentPos();
  const int braceStyle = EditorPropertySet.GetInt("brace.style", 0);
  const int length = e.GetTextLength();
  brace = opposite = -1;
  auto braceAt = [&](int p) {
    return IsBrace(e.GetCharAt(p)) && (braceStyle == 0 || (e.GetStyleAt(p) & mask) == braceStyle);
  };
  bool after = false;
  if (caret > 0 && length > 0 && e.CallDirect(SCI_POSITIONBEFORE, caret) == caret - 1 && braceAt(caret - 1)) {
    brace = caret - 1;
  } else if (caret < length && e.CallDirect(SCI_POSITIONAFTER, caret) == caret + 1 && braceAt(caret)) {
    brace = caret;
    after = true;
  }
  if (brace < 0) return false;
  opposite = static_cast<int>(e.CallDirect(SCI_BRACEMATCH, brace, 0));
  return opposite > brace ? !after : after;
}

void CBraceFoldAssist::HighlightMatchingBrace() const {
  int brace, opposite;
  FindMatchingBrace(brace, opposite);
  if (brace >= 0 && opposite < 0) return;
  m_editor.ClearIndicator(8);
  if (opposite >= 0) m_editor.FillIndicator(8, opposite, 1);
}

bool CBraceFoldAssist::IsCommentLine(int line) const {
  std::string text = m_editor.GetLine(line);
  size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '#';
}

void CBraceFoldAssist::GetCommentBlockFoldLevel(int line, int& level) const {
  int top = -1;
  for (int l = line - 1; l >= 0; --l) {
    std::string text = m_editor.GetLine(l);
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] != '#') break;
    top = l;
  }
  if (top >= 0) level = Level(top) & SC_FOLDLEVELNUMBERMASK;
}

bool CBraceFoldAssist::SelectToMatchingBrace() const {
  for (int p : {m_editor.GetSelectionStart(), m_editor.GetSelectionEnd() - 1}) {
    if (p < 0 || !IsBrace(m_editor.GetCharAt(p))) continue;
    int match = static_cast<int>(m_editor.CallDirect(SCI_BRACEMATCH, p, 0));
    if (match < 0) continue;
    m_editor.SetSel(p < match ? p : match, (p < match ? match : p) + 1);
    return true;
  }
  return false;
}

void CBraceFoldAssist::KeepCaretVisible(int fallbackLine, int column) const {
  int line = m_editor.GetCaretLine();
  if (m_editor.CallDirect(SCI_GETLINEVISIBLE, line) || fallbackLine < 0) return;
  m_editor.GotoPos(static_cast<int>(m_editor.CallDirect(SCI_FINDCOLUMN, fallbackLine, column)));
}

void CBraceFoldAssist::CollapseCurrentFold() const {
  int line = m_editor.GetCaretLine(), column = m_editor.GetCaretColumn();
  int header = IsHeader(line) ? line : static_cast<int>(m_editor.CallDirect(SCI_GETFOLDPARENT, line));
  if (header < 0 || !m_editor.GetFoldExpanded(header)) return;
  m_editor.ToggleFold(header);
  KeepCaretVisible(header, column);
}

void CBraceFoldAssist::ExpandCurrentFold() const {
  int line = m_editor.GetCaretLine();
  if (IsHeader(line) && !m_editor.GetFoldExpanded(line)) m_editor.ToggleFold(line);
}

void CBraceFoldAssist::CollapseAllFolds() const {
  m_editor.CallDirect(SCI_COLOURISE, 0, -1);
  int caretLine = m_editor.GetCaretLine(), column = m_editor.GetCaretColumn(), lastAbove = -1;
  for (int line = 0; line < m_editor.GetLineCount(); ++line) {
    int level = Level(line);
    if ((level & SC_FOLDLEVELHEADERFLAG) && (level & SC_FOLDLEVELNUMBERMASK) == SC_FOLDLEVELBASE &&
        m_editor.GetFoldExpanded(line)) {
      m_editor.ToggleFold(line);
      if (line <= caretLine) lastAbove = line;
    }
  }
  KeepCaretVisible(lastAbove, column);
}

void CBraceFoldAssist::ExpandAllFolds() const {
  m_editor.CallDirect(SCI_COLOURISE, 0, -1);
  for (int line = 0; line < m_editor.GetLineCount(); ++line)
    if (IsHeader(line) && !m_editor.GetFoldExpanded(line)) m_editor.ToggleFold(line);
}

void CBraceFoldAssist::ExpandCommentBlocks() const {
  m_editor.CallDirect(SCI_COLOURISE, 0, -1);
  for (int line = 0; line < m_editor.GetLineCount(); ++line)
    if (IsCommentLine(line) && IsHeader(line) && !m_editor.GetFoldExpanded(line)) m_editor.ToggleFold(line);
}

void CBraceFoldAssist::FoldAttributeLine() const {
  const int lines = m_editor.GetLineCount() < 50 ? m_editor.GetLineCount() : 50;
  for (int line = 0; line < lines; ++line) {
    SciTextToFind find{{m_editor.PositionFromLine(line), m_editor.GetLineEndPosition(line)}, "attribute[ \t]*(", {-1, -1}};
    if (m_editor.CallDirect(SCI_FINDTEXT, SCFIND_REGEXP, reinterpret_cast<intptr_t>(&find)) >= 0) {
      m_editor.ToggleFold(line + 1);
      break;
    }
  }
}

AssistDatabase::AssistDatabase() : m_path(ThisModuleFolder() + "/assist.db") {}

AssistDatabase* AssistDatabase::GetInstance() {
  static AssistDatabase* instance = new AssistDatabase();  // lives to the process end
  return instance;
}
