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

bool CBraceFoldAssist::MarkCommentBlockEdge(int first, int last) const {
  bool inserted = false;
  auto mark = [&](int line, char bracket, const char* already) {
    std::string text = m_editor.GetLine(line);
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    size_t hash = text.find('#');
    if (hash == std::string::npos) return;
    if (hash + 1 < text.size() && std::strchr(already, text[hash + 1])) return;
    text.insert(hash + 1, 1, bracket);
    m_editor.SetTargetStart(m_editor.PositionFromLine(line));
    m_editor.SetTargetEnd(m_editor.GetLineEndPosition(line));
    m_editor.ReplaceTarget(text);
    inserted = true;
  };
  mark(first, '{', "{[(");
  mark(last, '}', "}])");
  return inserted;
}

bool CBraceFoldAssist::FoldCommentBlocks() const {
  auto collapse = [&](int line) {
    if (IsHeader(line) && m_editor.GetFoldExpanded(line)) m_editor.ToggleFold(line);
  };
  bool inserted = false;
  for (int line = m_editor.GetLineCount() - 1; line > 0; --line) {
    if (!m_editor.GetFoldExpanded(line) || !IsCommentLine(line) || !IsCommentLine(line - 1)) continue;
    int first = line - 1;
    while (first > 0 && IsCommentLine(first - 1)) --first;
    if (MarkCommentBlockEdge(first, line)) inserted = true;
    m_editor.CallDirect(SCI_COLOURISE, 0, -1);
    collapse(first);
    line = first;
  }
  if (inserted) {
    m_editor.CallDirect(SCI_COLOURISE, 0, -1);
    for (int line = 0; line < m_editor.GetLineCount(); ++line)
      if (IsCommentLine(line) && (line == 0 || !IsCommentLine(line - 1))) collapse(line);
  }
  m_editor.GotoPos(0);
  return inserted;
}

void CBraceFoldAssist::ExpandChildren(int line, int level) const {
  const int last = static_cast<int>(m_editor.CallDirect(SCI_GETLASTCHILD, line, level & SC_FOLDLEVELNUMBERMASK));
  if (last > line) m_editor.CallDirect(SCI_SHOWLINES, line + 1, last);
  for (int child = line + 1; child <= last; ++child)
    if (IsHeader(child)) m_editor.CallDirect(SCI_SETFOLDEXPANDED, child, 1);
}

void CBraceFoldAssist::ShowWhenParentOpen(int line) const {
  const int parent = static_cast<int>(m_editor.CallDirect(SCI_GETFOLDPARENT, line));
  if (parent < 0 || (m_editor.GetFoldExpanded(parent) && m_editor.CallDirect(SCI_GETLINEVISIBLE, parent)))
    m_editor.CallDirect(SCI_SHOWLINES, line, line);
}

void CBraceFoldAssist::UpdateFoldDisplay(int line, int now, int before) const {
  const bool header = (now & SC_FOLDLEVELHEADERFLAG) != 0, wasHeader = (before & SC_FOLDLEVELHEADERFLAG) != 0;
  if (header ? !wasHeader : wasHeader && !m_editor.GetFoldExpanded(line)) {
    m_editor.CallDirect(SCI_SETFOLDEXPANDED, line, 1);
    ExpandChildren(line, before);
  } else if (!header && !wasHeader && !(now & SC_FOLDLEVELWHITEFLAG) &&
             (now & SC_FOLDLEVELNUMBERMASK) < (before & SC_FOLDLEVELNUMBERMASK)) {
    ShowWhenParentOpen(line);
  }
}

void CBraceFoldAssist::FoldAttributeLine() const {
  const int lines = m_editor.GetLineCount() < 50 ? m_editor.GetLineCount() : 50;
  for (int line = 0; line < lines; ++line) {
    SciTextToFind find{
        {m_editor.PositionFromLine(line), m_editor.GetLineEndPosition(line)}, "attribute[ \t]*(", {-1, -1}};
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
