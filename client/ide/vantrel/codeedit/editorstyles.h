#pragma once
// The records the editor settings store reads from langs.xml and stylers.xml: languages
// with their keyword lists, styles, style sets and the table of built-in languages.
// Records own their texts (UTF-8); "none" is an empty optional.
#include <optional>
#include <string>
#include <vector>

// Built-in editor languages, indexed by language id (0-56); Python is 22.
struct LanguageNameRow {
  const char* lexerName;
  const char* shortName;
  const char* longName;
  const char* extension;
  const char* interpreterPath;
  const char* interpreterFolder;
  int scriptFlag;
  int languageId;
  int lexerNumber;
};
// The built-in languages, by their row in LanguageNameTable.
enum ELanguageId : int {
  kLangNormal,
  kLangPhp,
  kLangC,
  kLangCpp,
  kLangCs,
  kLangObjc,
  kLangJava,
  kLangRc,
  kLangHtml,
  kLangXml,
  kLangMakefile,
  kLangPascal,
  kLangBatch,
  kLangIni,
  kLangNfo,
  kLangUdf,
  kLangAsp,
  kLangSql,
  kLangVb,
  kLangJavaScript,
  kLangCss,
  kLangPerl,
  kLangPython,
  kLangLua,
  kLangTex,
  kLangFortran,
  kLangBash,
  kLangActionScript,
  kLangNsis,
  kLangTcl,
  kLangLisp,
  kLangScheme,
  kLangAsm,
  kLangDiff,
  kLangProps,
  kLangPostScript,
  kLangRuby,
  kLangSmalltalk,
  kLangVhdl,
  kLangKix,
  kLangAutoIt,
  kLangCaml,
  kLangAda,
  kLangVerilog,
  kLangMatlab,
  kLangHaskell,
  kLangInno,
  kLangSearchResult,
  kLangCmake,
  kLangYaml,
  kLangCobol,
  kLangGui4Cli,
  kLangD,
  kLangPowerShell,
  kLangR,
  kLangJsp,
  kLangCoffeeScript,
  kLanguageIdEnd  // external lexers have the ids from here on
};
constexpr int kPythonLanguageId = kLangPython;
extern const LanguageNameRow LanguageNameTable[kLanguageIdEnd];

// The id of the table row with that lexer name (case-sensitive), else of the store's external
// language of that name; 0 when none.
int GetLanguageIdFromName(const std::string& name);
// "instre1" 0, "instre2" 1, "type1".."type5" 2-6, a single digit "0"-"8"; -1 otherwise.
int KeywordClassFromName(const std::string& name);

constexpr int kKeywordClasses = 20;
constexpr int kMaxLanguages = 80;
constexpr int kMaxStyleSets = 80;
constexpr int kMaxStyles = 30;

struct EditorLanguage {
  int languageId = 0;
  std::string name;
  std::optional<std::string> extensions;
  std::optional<std::string> keywords[kKeywordClasses];
  std::optional<std::string> commentLine, commentStart, commentEnd;
  bool tabsAsSpaces = false;
  int tabSize = -1;
};

// Colours are 0x00BBGGRR; -1 means not set.
struct EditorStyle {
  int styleId = -1;
  std::optional<std::string> description;
  int foreground = -1;
  int background = -1;
  int colourStyle = 3;  // bit 0: the foreground applies, bit 1: the background applies
  std::optional<std::string> fontName;
  int fontStyle = 0;  // bit 0 bold, bit 1 italic, bit 2 underline; -1 not set
  int fontSize = -1;
  int nesting = 0;
  int keywordClass = -1;
  std::optional<std::string> keywords;
};

class StyleSet {
 public:
  int GetIndexById(int styleId) const;
  int GetIndexByName(const char* description) const;
  const EditorStyle& GetStyle(int index) const { return m_styles[index]; }
  EditorStyle& GetStyle(int index) { return m_styles[index]; }
  int GetCount() const { return static_cast<int>(m_styles.size()); }
  bool IsFull() const { return m_styles.size() >= kMaxStyles; }
  void Add(const EditorStyle& style) { m_styles.push_back(style); }
  void Clear() { m_styles.clear(); }

 private:
  std::vector<EditorStyle> m_styles;
};

struct LexerStyleSet : StyleSet {
  std::string lexerName;
  std::optional<std::string> description;
  std::optional<std::string> extensions;
};

// A language defined by the user (userDefineLang.xml is not interpreted: none are read).
constexpr int kUserKeywordLists = 28;
constexpr int kUserStyles = 24;
constexpr int kMaxUserLanguages = 30;
constexpr int kMaxExternalLanguages = 30;
struct UserDefinedLanguage {
  int id = 0;  // unique while the store lives; set by the store
  std::string name;
  bool caseIgnored = false, allowFoldOfComments = false, foldCompact = false;
  bool prefixKeywords[8] = {};
  std::string keywordLists[kUserKeywordLists];  // UTF-8, quoted as the user wrote them
  int forcePureLC = 0, decimalSeparator = 0;
  EditorStyle styles[kUserStyles];
  const std::string& GetName() const { return name; }
};

class LexerStyleTable {
 public:
  const LexerStyleSet* GetByName(const char* lexerName) const;
  int GetCount() const { return static_cast<int>(m_sets.size()); }
  const LexerStyleSet& Get(int index) const { return m_sets[index]; }
  LexerStyleSet& Add() {
    m_sets.emplace_back();
    return m_sets.back();
  }
  void Clear() { m_sets.clear(); }

 private:
  std::vector<LexerStyleSet> m_sets;
};

// Attribute numbers: a missing text gives -1, an empty one 0, anything not consumed to its
// end -1.
int ParseDecimal(const char* text);
int ParseHex(const char* text);
