// Completion lists and keyword templates of the editor control. Their switches and
// templates live in EditorPropertySet and their candidate source is a hook: in the IDE
// they show nothing.
#include <cwctype>

#include <wx/gdicmn.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "client/common/text/codepage.h"
#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"
#include "client/ide/vantrel/codeedit/texthelpers.h"
#include "platform/base/wide.h"

namespace {
const size_t kTemplateLineLimit = 1000;
}  // namespace

std::string CScintillaCtrl::BuildNameList(const Candidates& candidates) {
  std::string list;
  for (const auto& c : candidates) list += Trim(WideToUtf8(c.first)) + "?9;";
  if (!list.empty()) list.pop_back();
  return list;
}

std::string CScintillaCtrl::BuildDescriptionList(const Candidates& candidates) {
  std::string list;
  for (const auto& c : candidates) list += Trim(WideToUtf8(c.second)) + ";";
  if (!list.empty()) list.pop_back();
  return list;
}

void CScintillaCtrl::ShowListText() { SendText(SCI_AUTOCSHOW, 0, m_completionList); }

int CScintillaCtrl::ShowCandidateList() {
  m_candidates.clear();
  m_completionList.clear();
  FetchCandidates(m_candidates);
  m_completionList = BuildNameList(m_candidates);
  m_listSource = 0;
  if (m_completionList.empty()) return -1;
  ShowListText();
  return 1;
}

void CScintillaCtrl::OnCompletionTrigger(int ch) {
  if (ch == '(')
    ShowCallCompletion();
  else if (ch == '.')
    ShowMemberCompletion();
}

bool CScintillaCtrl::TipsAllowedAt(int position) const {
  if (EditorPropertySet.GetInt("autoc.kwcomplete.enable") == 0) return true;
  int style = GetStyleAt(position);
  return style != 1 && style != 2;
}

std::string CScintillaCtrl::WordBeforeCaret() const {
  int caret = GetCurrentPos();
  std::string text = Trim(GetTextRangeString(PositionFromLine(GetCaretLine()), caret));
  size_t blank = text.find_last_of(' ');
  if (blank != std::string::npos) text = text.substr(blank + 1);
  size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  if (dot + 1 == text.size()) return text.substr(0, dot);
  return text.substr(dot + 1);
}

int CScintillaCtrl::ShowKeywordCompletion() {
  const std::string prefix = WordBeforeCaret();
  std::vector<std::string> keywords;
  if (const std::string* list = EditorParameters::Instance()->GetKeywordList(kPythonLanguageId, 0))
    Split(keywords, *list, 0);
  Candidates matches;
  for (const std::string& k : keywords)
    if (k.compare(0, prefix.size(), prefix) == 0) matches.emplace_back(Utf8ToWide(k), L"系统关键字");
  std::string names = BuildNameList(matches);
  m_candidates.clear();  // the assist database adds none
  std::string descriptions = BuildDescriptionList(m_candidates);
  m_completionList = names.empty() ? descriptions : descriptions.empty() ? names : names + ";" + descriptions;
  if (m_completionList.empty()) return -1;
  ShowListText();
  return 1;
}

bool CScintillaCtrl::TryKeywordTemplate(int position) {
  if (EditorPropertySet.GetInt("autoc.kwcomplete.enable") == 0) return false;
  int style = GetStyleAt(position);
  return (style == 5 || style == 11) && ExpandKeywordTemplate(position);
}

bool CScintillaCtrl::ExpandKeywordTemplate(int q) {
  const int w0 = WordStartPosition(q), w1 = WordEndPosition(q);
  const std::string word = GetTextRangeString(w0, w1);
  const int line = LineFromPosition(w0);
  const int column = w0 - PositionFromLine(line);
  std::string text = GetLine(line).substr(0, kTemplateLineLimit);
  if ((word == "do" && text.find("loop") != std::string::npos) ||
      (word == "class" && text.find(".class") != std::string::npos))
    return false;
  const std::string key = "autoc.keyword." + m_languageName + "." + word;
  if (!EditorPropertySet.Exists(key)) return false;
  const std::string value = EditorPropertySet.GetExpanded(key);
  const int eolMode = static_cast<int>(Send(SCI_GETEOLMODE));
  const std::string eol = eolMode == 1 ? "\r" : eolMode == 2 ? "\n" : "\r\n";
  std::vector<std::string> lines;
  Split(lines, value, '\n');
  if (lines.empty()) lines.push_back(std::string());
  int caretLine = static_cast<int>(lines.size()), caretColumn = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t mark = lines[i].find('^');
    if (mark == std::string::npos) continue;
    lines[i].erase(mark, 1);
    caretLine = static_cast<int>(i);
    caretColumn = i == 0 ? column + static_cast<int>(mark) : static_cast<int>(mark);
    break;
  }
  const std::string indentation(static_cast<size_t>(Send(SCI_GETLINEINDENTATION, LineFromPosition(q))), ' ');
  SetTargetStart(w0);
  SetTargetEnd(GetCurrentPos());
  ReplaceTarget(JoinWithString(lines, eol + indentation));
  GotoPos(PositionFromLine(line + caretLine) + caretColumn);
  return true;
}

int CScintillaCtrl::ShowScopeCompletion() {
  const std::string before = GetTextRangeString(PositionFromLine(GetCaretLine()), GetCurrentPos());
  if (before.size() < 2 || before.compare(before.size() - 2, 2, "::") != 0) return -1;
  m_candidates.clear();
  FetchCandidates(m_candidates);
  m_listSource = 0;
  FilterCandidates(nullptr);
  if (m_completionList.empty()) return -1;
  ShowListText();
  return 1;
}

void CScintillaCtrl::FilterCandidates(const wchar_t* text) {
  m_completionList.clear();
  if (text) {
    std::wstring wanted = text;
    for (wchar_t& c : wanted) c = static_cast<wchar_t>(std::towupper(c));
    m_filteredCandidates.clear();
    for (const auto& c : m_candidates) {
      std::wstring name = c.first;
      for (wchar_t& ch : name) ch = static_cast<wchar_t>(std::towupper(ch));
      if (name.find(wanted) != std::wstring::npos) m_filteredCandidates.push_back(c);
    }
    m_listSource = 1;
  } else {
    m_listSource = 0;
  }
  const Candidates& chosen = m_listSource == 1 ? m_filteredCandidates : m_candidates;
  if (!chosen.empty()) m_completionList = BuildDescriptionList(chosen);
}

int CScintillaCtrl::FindCallContext(int position) {
  const std::string line = GetLine(GetCaretLine()).substr(0, kTemplateLineLimit);
  int at = position - PositionFromLine(GetCaretLine()) - 1;
  int depth = 1;
  for (; at >= 0 && at < static_cast<int>(line.size()); --at) {
    if (line[at] == ')') ++depth;
    if (line[at] == '(' && --depth == -1) break;
  }
  if (at < 0 || at >= static_cast<int>(line.size())) {
    m_callTipText.clear();
    return 0;
  }
  int start = at;
  while (start > 0 && (std::isalpha(static_cast<unsigned char>(line[start - 1])) || line[start - 1] == '.' ||
                       line[start - 1] == '@'))
    --start;
  const std::string identifier = line.substr(start, at - start);
  if (identifier.find('.') == std::string::npos) {
    m_callTipText.clear();
    return 0;
  }
  return m_callTipText.empty() ? 0 : 1;  // the tip's text comes from no source here
}

bool CScintillaCtrl::DropCallTipWithoutParens() {
  const std::string line = GetLine(GetCaretLine());
  if (line.find_first_of("()") == std::string::npos) m_callTipText.clear();
  return !m_callTipText.empty();
}

void CScintillaCtrl::ShowCallTip(bool show, int position) {
  if (show) SendText(SCI_CALLTIPSHOW, position, m_callTipText);
}

void CScintillaCtrl::OnDwellStart(const SciNotification& n) {
  if (GetWindow() && !GetWindow()->GetScreenRect().Contains(wxGetMousePosition())) return;
  for (const DwellRange& r : m_dwellRanges) {
    if (!(r.start < n.position && n.position < r.end)) continue;
    if (r.text.empty()) continue;
    SendText(SCI_CALLTIPSHOW, n.position, WideToUtf8(r.text));
    m_callTipShown = true;
    break;
  }
  if (!m_callTipShown) m_callTipShown = ShowStyleCallTip(n.position) != 0;
}

int CScintillaCtrl::ShowStyleCallTip(int p) {
  static const int kStyles[] = {11, 13, 14, 16, 17, 18, 19};
  if (p < 0) return 0;
  const int style = GetStyleAt(p);
  bool wanted = false;
  for (int s : kStyles) wanted = wanted || s == style;
  if (!wanted) return 0;
  const int start = WordStartPosition(p), end = WordEndPosition(p);
  const std::string word = GetTextRangeString(start, end < start + 99 ? end : start + 99);
  if (word.empty()) return 0;
  Send(SCI_CALLTIPCANCEL);
  return 0;  // no source gives a tip for the word
}

bool CScintillaCtrl::LiteralClassNames(int position, std::vector<std::string>& list) const {
  if (EditorPropertySet.GetInt("autoc.kwcomplete.enable") == 0) return false;
  list.clear();
  switch (GetStyleAt(position)) {
    case 4: list = {"Numeric", "Integer", "Fixnum"}; break;
    case 6: list = {"String"}; break;
    case 12: list = {"Regexp"}; break;
    default: break;
  }
  return true;
}

int CScintillaCtrl::AutoCloseAfter(int position, int ch) {
  if (EditorPropertySet.GetInt("autoc.kwcomplete.enable") != 0) {
    static const int kQuiet[] = {2, 5, 8, 9, 15, 18, 19};
    const int style = GetStyleAt(position);
    for (int s : kQuiet)
      if (s == style) return 1;
  }
  const char* closing = ch == '(' ? ")" : ch == '{' ? "}" : ch == '"' ? "\"" : ch == '\'' ? "'" : ch == '<' ? ">" : "";
  SetTargetStart(position);
  SetTargetEnd(position);
  ReplaceTarget(closing);
  GotoPos(position);
  return 1;
}
