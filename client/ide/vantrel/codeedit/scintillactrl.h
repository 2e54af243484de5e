#pragma once
// CScintillaCtrl: the script editor control. Sets up a language's lexer, keywords and
// styles from the settings store, keeps indentation, highlights braces, folds, sizes the
// line-number margin, and offers completion and text commands (most bound to nothing).
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "client/ide/vantrel/codeedit/editorstyles.h"
#include "client/ide/vantrel/codeedit/scintillabase.h"

class CCandidateTip;

class CScintillaCtrl : public CScintillaBase {
 public:
  CScintillaCtrl() = default;
  explicit CScintillaCtrl(wxStyledTextCtrl* window) : CScintillaBase(window) {}
  ~CScintillaCtrl() override;

  // Set-up from the settings store.
  void SetupDocumentLanguage(int languageId);
  void SetLexerAndKeywords(int lexer, int languageId, int keywordMask);
  void ApplyLexerStyles(int languageId, std::string* slots);
  void SetKeywordSet(int languageId, const char* prefix, int set);
  std::string& CompleteKeywordList(std::string& text, int languageId, int keywordClass) const;
  void ApplyStyle(const EditorStyle& style);
  void ApplyStyleWithOverride(EditorStyle style);
  void ApplyWidgetStyles();
  // A lexer the component knows by name (language ids from 57 up): its styles and keywords.
  void SetupExternalLexer(int languageId);
  // A user-defined language of the store by name: its flags, keyword lists and styles.
  void SetupUserLanguage(const std::string& name);
  // The user keyword-list quoting: quotes group words (their inner blanks become 0x0B
  // inside double quotes, 0x08 inside apostrophes), a backslash escapes a quote or itself.
  static std::string QuoteUserKeywords(const std::string& list);
  void DefineFoldMarker(int marker, int symbol, int fore, int back, int selectedBack);
  void ShowMargin(int margin, bool show);
  void ShowLineNumbers(bool show);
  void RefitLineNumberMargin();
  void ShowNumberMargins(bool show);
  void SetLanguageName(const std::string& name) { m_languageName = name; }
  const std::string& GetLanguageName() const { return m_languageName; }
  void SetDocumentCodePage(int codePage) { m_documentCodePage = codePage; }
  bool IsEastAsianCodePage() const;
  static bool LanguageHasFolding(int languageId);
  // The seven fold markers' symbols for a fold style (none uses the box row).
  static const int* FoldMarkerSymbols(int folderMarkStyle);
  static const int kFoldMarkers[7];

  // Notifications; returns 1.
  int HandleNotification(const SciNotification& n);
  void OnCharAdded(const SciNotification& n);
  void KeepIndentation(int ch);
  // Whether a line's text ends (but for blanks) with ":", opening a block.
  static bool OpensBlock(const std::string& line);
  void OnTextModified(const SciNotification& n);
  void OnUpdateUi(const SciNotification& n);
  bool HighlightBraces();
  // Ruby block rules (used when the language name is "ruby"): the indentation step a line
  // opens (1) or closes (-1); mode 0 for a new line, 1 for re-indenting.
  int RubyIndentDelta(int line, int mode) const;
  void IndentNewRubyLine();
  void ReindentRubyLines();
  // URLs in the visible lines become hot spots (URL mode 1; underlined in mode 2).
  void MarkUrlHotspots();
  // Indicator 8 on every whole-word, same-case occurrence of the word at the caret.
  void HighlightWordOccurrences();
  void OnMarginClick(const SciNotification& n);

  // Folding and hidden lines.
  void ToggleFoldAt(int position);
  bool IsExpanded(int line) const { return GetFoldExpanded(line); }
  void OnFoldLevelChanged(int line, int now, int before);
  void ExpandBlock(int& line, bool expand, bool force, int visibleLevels, int level);
  int SetFoldState(int line, bool expand);
  int SetFoldStateAtCaret(bool expand) { return SetFoldState(GetCaretLine(), expand); }
  void SetAllFolds(bool expand);
  void SetFoldsOfLevel(int level, bool expand);
  void RunHiddenLines(bool hide, int first, bool toEnd, bool deleteMarkers);

  // Stored anchor (the second kind of mark).
  void SwapToStoredAnchor();
  void ShiftStoredAnchor(bool insertion, int position, int length);
  int GetStoredAnchor() const { return m_storedAnchor; }
  // Inserts every byte of the data at the caret (NUL bytes included).
  void InsertBytesAtCaret(const std::string& bytes);

  // Text commands (bound to no key in the dialog). The conversions act on the selection,
  // or the whole text without one; the line commands on the selected lines, or all.
  void TabsToSpaces();
  void SpacesToTabs();
  // Each line's leading blanks and tabs become tabs, then the blanks short of a tab stop.
  void LeadingBlanksToTabs();
  void TrimTrailingBlanks();
  void CommentLines(const std::string& prefix);
  void UncommentLines(const std::string& prefix);
  void CapitaliseWords();
  void InvertCase();
  void SelectLineAtCaret();
  void SelectWordAtCaret();
  // Shows the first line and selects from its start to the end of the last one.
  void SelectLines(int first, int last);
  // Fixed script lines, on a new line behind the caret; the caret ends behind them.
  void InsertReportEventSnippet();
  void InsertRunActionSnippet();
  // A line's text in the document's code page as wide text, at most `count` characters.
  std::wstring LineTextWide(int line, size_t count) const;
  void GotoLine(int line, bool select);
  void GotoColumn(int column);  // 1-based
  void ToggleMark();
  bool IsMarkSet() const { return m_markSet; }
  // A file chosen in an open dialog, every byte of it at the caret; false when none was
  // chosen or it cannot be read (a message box tells of a read failure).
  bool LoadFileAtCaret();
  bool LoadFileAtCaret(const std::string& path);
  // UTF-8 for a byte-order mark or valid UTF-8 text; 936 at the first broken sequence.
  void ChooseCodePage(const std::string& text);
  int FindLineContaining(const std::string& text) const;

  // Completion and keyword templates (their switches live in EditorPropertySet).
  bool TryKeywordTemplate(int position);
  bool ExpandKeywordTemplate(int position);
  bool TipsAllowedAt(int position) const;
  void OnCompletionTrigger(int ch);
  int ShowMemberCompletion() { return ShowCandidateList(); }
  int ShowCallCompletion() { return ShowCandidateList(); }
  int ShowKeywordCompletion();
  std::string WordBeforeCaret() const;
  int ShowScopeCompletion();
  void FilterCandidates(const wchar_t* text);
  // Shows the name and description of the list entry the notification's position names (from
  // the filtered candidates after a filter) in the tip window beside the list.
  bool ShowCandidateTip(const SciNotification& n);
  // Call tips: the call being typed at a "(" and the tip of a resting mouse.
  int FindCallContext(int position);
  bool DropCallTipWithoutParens();
  void ShowCallTip(bool show, int position);
  void OnDwellStart(const SciNotification& n);
  int ShowStyleCallTip(int position);
  struct DwellRange {
    int start, end;
    std::wstring text;
  };
  void AddDwellRange(int start, int end, const std::wstring& text) { m_dwellRanges.push_back({start, end, text}); }
  bool LiteralClassNames(int position, std::vector<std::string>& list) const;
  int AutoCloseAfter(int position, int ch);
  const std::string& GetCallTipText() const { return m_callTipText; }
  typedef std::vector<std::pair<std::wstring, std::wstring>> Candidates;  // name, description
  // The source of completion candidates: a hook, empty here.
  virtual void FetchCandidates(Candidates& candidates) {}
  static std::string BuildNameList(const Candidates& candidates);
  static std::string BuildDescriptionList(const Candidates& candidates);
  const std::string& GetCompletionListText() const { return m_completionList; }
  void SetTipWindow(CCandidateTip* tip) { m_tipWindow = tip; }

 private:
  int ShowCandidateList();
  void ShowListText();
  struct SavedSelection;
  SavedSelection SaveSelection() const;
  void RestoreSelection(const SavedSelection& saved, int columnShift = 0) const;
  void ReplaceRange(int start, int end, const std::string& text) const;
  std::pair<int, int> AffectedLines() const;

  int m_markPosition = 0;
  bool m_markSet = false;
  bool m_callTipShown = false;
  std::string m_languageName;
  std::string m_completionList;
  std::string m_callTipText;
  Candidates m_candidates;
  Candidates m_filteredCandidates;
  int m_listSource = 0;
  int m_documentCodePage = 0;
  bool m_lineNumbersShown = false;
  int m_storedAnchor = -1;
  CCandidateTip* m_tipWindow = nullptr;
  int m_expandDepth = 0;
  std::vector<DwellRange> m_dwellRanges;
  std::recursive_mutex m_changeLock;  // held by the text-change handler
};
