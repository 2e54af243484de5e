// Completion lists and keyword templates of the editor control. Their switches and
// templates live in EditorPropertySet and their candidate source is a hook: in the IDE
// they show nothing.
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
