#include "client/ide/vantrel/codeedit/editorstyles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "client/ide/vantrel/codeedit/editorparams.h"

// Rows beyond the five that carry more than names take the lexer name as short name.
const LanguageNameRow LanguageNameTable[kLanguageIdEnd] = {
    {"normal", "Normal text", "Normal text file", "", "", "", 0, 0, 1},
    {"php", "php", "", "", "", "", 0, 1, 4},
    {"c", "c", "", "", "", "", 0, 2, 3},
    {"cpp", "cpp", "", "", "", "", 0, 3, 3},
    {"cs", "cs", "", "", "", "", 0, 4, 3},
    {"objc", "objc", "", "", "", "", 0, 5, 3},
    {"java", "java", "", "", "", "", 0, 6, 3},
    {"rc", "rc", "", "", "", "", 0, 7, 3},
    {"html", "html", "", "", "", "", 0, 8, 4},
    {"xml", "xml", "", "", "", "", 0, 9, 5},
    {"makefile", "makefile", "", "", "", "", 0, 10, 11},
    {"pascal", "pascal", "", "", "", "", 0, 11, 18},
    {"batch", "batch", "", "", "", "", 0, 12, 12},
    {"ini", "ini", "", "", "", "", 0, 13, 9},
    {"nfo", "nfo", "", "", "", "", 0, 14, 1},
    {"udf", "udf", "", "", "", "", 0, 15, 1},
    {"asp", "asp", "", "", "", "", 0, 16, 4},
    {"sql", "sql", "", "", "", "", 0, 17, 7},
    {"vb", "VBScript", "Visual Basic Script", ".vbs", "\\JavaScript\\cscript.exe", "\\JavaScript\\", 1, 18, 8},
    {"javascript", "JavaScript", "JavaScript file", ".js", "\\JavaScript\\cscript.exe", "\\JavaScript\\", 1, 19, 3},
    {"css", "css", "", "", "", "", 0, 20, 38},
    {"perl", "perl", "", "", "", "", 0, 21, 6},
    {"python", "Python", "Python file", ".py", "\\Python33\\pythonw.exe", "\\Python33\\", 1, 22, 2},
    {"lua", "lua", "", "", "", "", 0, 23, 15},
    {"tex", "tex", "", "", "", "", 0, 24, 49},
    {"fortran", "fortran", "", "", "", "", 0, 25, 37},
    {"bash", "bash", "", "", "", "", 0, 26, 62},
    {"actionscript", "actionscript", "", "", "", "", 0, 27, 3},
    {"nsis", "nsis", "", "", "", "", 0, 28, 43},
    {"tcl", "tcl", "", "", "", "", 0, 29, 25},
    {"lisp", "lisp", "", "", "", "", 0, 30, 21},
    {"scheme", "scheme", "", "", "", "", 0, 31, 21},
    {"asm", "asm", "", "", "", "", 0, 32, 34},
    {"diff", "diff", "", "", "", "", 0, 33, 16},
    {"props", "props", "", "", "", "", 0, 34, 9},
    {"postscript", "postscript", "", "", "", "", 0, 35, 42},
    {"ruby", "Ruby", "Ruby file", ".rb", "\\ruby\\bin\\rubyw.exe", "\\ruby\\bin\\", 1, 36, 22},
    {"smalltalk", "smalltalk", "", "", "", "", 0, 37, 72},
    {"vhdl", "vhdl", "", "", "", "", 0, 38, 64},
    {"kix", "kix", "", "", "", "", 0, 39, 57},
    {"autoit", "autoit", "", "", "", "", 0, 40, 60},
    {"caml", "caml", "", "", "", "", 0, 41, 65},
    {"ada", "ada", "", "", "", "", 0, 42, 20},
    {"verilog", "verilog", "", "", "", "", 0, 43, 56},
    {"matlab", "matlab", "", "", "", "", 0, 44, 32},
    {"haskell", "haskell", "", "", "", "", 0, 45, 68},
    {"inno", "inno", "", "", "", "", 0, 46, 76},
    {"searchResult", "searchResult", "", "", "", "", 0, 47, 1},
    {"cmake", "cmake", "", "", "", "", 0, 48, 80},
    {"yaml", "yaml", "", "", "", "", 0, 49, 48},
    {"cobol", "cobol", "", "", "", "", 0, 50, 92},
    {"gui4cli", "gui4cli", "", "", "", "", 0, 51, 58},
    {"d", "d", "", "", "", "", 0, 52, 79},
    {"powershell", "powershell", "", "", "", "", 0, 53, 88},
    {"r", "r", "", "", "", "", 0, 54, 86},
    {"jsp", "jsp", "", "", "", "", 0, 55, 4},
    {"coffeescript", "coffeescript", "", "", "", "", 0, 56, 102},
};

int GetLanguageIdFromName(const std::string& name) {
  for (int i = 0; i < kLanguageIdEnd; ++i)
    if (name == LanguageNameTable[i].lexerName) return i;
  const EditorParameters& store = *EditorParameters::Instance();
  for (int id = kLanguageIdEnd; id < store.GetLanguageIdEnd(); ++id)
    if (name == store.GetExternalLanguageName(id - kLanguageIdEnd)) return id;
  return 0;
}

int KeywordClassFromName(const std::string& name) {
  static const char* const kNames[] = {"instre1", "instre2", "type1", "type2", "type3", "type4", "type5"};
  for (int i = 0; i < 7; ++i)
    if (name == kNames[i]) return i;
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '8') return name[0] - '0';
  return -1;
}

int StyleSet::GetIndexById(int styleId) const {
  for (size_t i = 0; i < m_styles.size(); ++i)
    if (m_styles[i].styleId == styleId) return static_cast<int>(i);
  return -1;
}

int StyleSet::GetIndexByName(const char* description) const {
  if (!description) return -1;
  for (size_t i = 0; i < m_styles.size(); ++i)
    if (m_styles[i].description && *m_styles[i].description == description) return static_cast<int>(i);
  return -1;
}

const LexerStyleSet* LexerStyleTable::GetByName(const char* lexerName) const {
  if (!lexerName) return nullptr;
  for (const LexerStyleSet& set : m_sets)
    if (set.lexerName == lexerName) return &set;
  return nullptr;
}

static int ParseNumber(const char* text, int base) {
  if (!text) return -1;
  if (!*text) return 0;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, base);
  if (*end != '\0' || errno == ERANGE) return -1;
  return static_cast<int>(value);
}

int ParseDecimal(const char* text) { return ParseNumber(text, 10); }
int ParseHex(const char* text) { return ParseNumber(text, 16); }
