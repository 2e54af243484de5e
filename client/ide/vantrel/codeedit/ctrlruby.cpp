// Ruby block rules of the editor control: the indentation a line opens or closes.
#include "client/ide/vantrel/codeedit/bracefoldassist.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"
#include "client/ide/vantrel/codeedit/texthelpers.h"

int CScintillaCtrl::RubyIndentDelta(int line, int mode) const {
  if (m_languageName != "ruby" || line < 0 || line >= GetLineCount()) return 0;
  const std::string text = Trim(GetLine(line));
  if (text.empty() || text[0] == '#') return 0;
  int result = mode;
  const int end = GetLineEndPosition(line);
  for (int p = PositionFromLine(line); p < end; ++p) {
    const int style = GetStyleAt(p);
    if (style == 3 || (style >= 20 && style <= 28)) return 0;
    if (style == 5) {
      const int wordEnd = WordEndPosition(p);
      const std::string word = GetTextRangeString(p, wordEnd);
      static const char* const kOpen[] = {"module", "class", "def", "if", "unless",
                                          "while",  "until", "for", "do", "begin"};
      static const char* const kMiddle[] = {"elsif", "else", "rescue", "ensure", "when"};
      for (const char* k : kOpen)
        if (word == k) result = 1;
      if (word == "end") result = -1;
      for (const char* k : kMiddle)
        if (word == k) result = mode == 1 ? -1 : 1;
      p = wordEnd + 1;  // two positions past the word's end with the loop's step
    } else if (style == 10) {
      const int c = GetCharAt(p);
      if (c == '{') result = 1;
      if (c == '}') result = -1;
    }
  }
  return line == 0 && result < 0 ? 0 : result;
}

void CScintillaCtrl::IndentNewRubyLine() {
  const int current = GetCaretLine(), above = current - 1;
  if (above < 0) return;
  const int unit = GetIndent();
  const int r = RubyIndentDelta(above, 0);
  const int base = static_cast<int>(Send(SCI_GETLINEINDENTATION, above));
  SetLineIndentation(current, r > 0 ? base + unit : base);
  const int levelAbove = GetFoldLevelNumber(above), level = GetFoldLevelNumber(current);
  if (levelAbove < level)
    SetLineIndentation(current, base + unit);
  else if (levelAbove == level)
    SetLineIndentation(current, r <= 0 ? base : base + unit);
}

void CScintillaCtrl::ReindentRubyLines() {
  if (IsReadOnly()) return;
  const int caret = GetCurrentPos();
  int first = 0, last = GetLineCount() - 1;
  if (GetSelectionLength() != 0) {
    first = LineFromPosition(GetSelectionStart());
    last = LineFromPosition(GetSelectionEnd());
  }
  const int unit = GetIndent();
  CBraceFoldAssist assist(*this);
  BeginUndoAction();
  for (int line = first; line <= last; ++line) {
    int level = GetFoldLevelNumber(line);
    assist.GetCommentBlockFoldLevel(line, level);
    const int r = RubyIndentDelta(line, 1);
    if (r < 0) SetLineIndentation(line, unit * (level - 1025));
    if (r > 0) SetLineIndentation(line, unit * (level - 1024));
  }
  EndUndoAction();
  GotoPos(caret);
}
