#pragma once
// CBraceFoldAssist: a short-lived helper bound to one editor control that finds and marks
// matching braces, answers the fold level of a comment block, and offers fold commands.
// AssistDatabase: the holder of the completion database path; its lookups add nothing.
#include <string>
#include <vector>

#include "client/ide/vantrel/codeedit/scintillabase.h"

class CBraceFoldAssist {
 public:
  explicit CBraceFoldAssist(CScintillaBase& editor) : m_editor(editor) {}

  // Whether the caret is inside the pair; -1 where no brace or no match.
  bool FindMatchingBrace(int& brace, int& opposite) const;
  // Indicator 8 on the partner of the brace at the caret (not on the brace itself).
  void HighlightMatchingBrace() const;
  static bool IsBrace(int ch);
  bool IsCommentLine(int line) const;
  // The level of the first line of the comment block right above the line, when there is one.
  void GetCommentBlockFoldLevel(int line, int& level) const;
  bool SelectToMatchingBrace() const;
  void CollapseCurrentFold() const;
  void ExpandCurrentFold() const;
  void CollapseAllFolds() const;
  void ExpandAllFolds() const;
  void ExpandCommentBlocks() const;
  // Every run of two or more comment lines gets "{" after the "#" of its first line and "}"
  // after that of its last, then is collapsed; the caret goes to the start. True when
  // anything was inserted.
  bool FoldCommentBlocks() const;
  bool MarkCommentBlockEdge(int first, int last) const;
  // After an edit changed a line's fold level: a new header, or a removed one that was
  // collapsed, opens with its children; a line whose level drops shows when its fold parent
  // is open and visible (or when it has none).
  void UpdateFoldDisplay(int line, int now, int before) const;
  void ExpandChildren(int line, int level) const;
  void ShowWhenParentOpen(int line) const;
  void FoldAttributeLine() const;

 private:
  int Level(int line) const { return static_cast<int>(m_editor.CallDirect(SCI_GETFOLDLEVEL, line)); }
  bool IsHeader(int line) const { return (Level(line) & SC_FOLDLEVELHEADERFLAG) != 0; }
  void KeepCaretVisible(int fallbackLine, int column) const;

  CScintillaBase& m_editor;
};

class AssistDatabase {
 public:
  static AssistDatabase* GetInstance();
  const std::string& GetPath() const { return m_path; }
  // Adds nothing: the database has no lookups here.
  void FindWords(const std::string& typed, std::vector<std::string>& list) const {}

 private:
  AssistDatabase();
  std::string m_path;
};
