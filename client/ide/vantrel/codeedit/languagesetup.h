#pragma once
// How the editor sets up each built-in language: most by their lexer and keyword sets alone,
// the rest (those that embed other languages or need more) by a routine of their own.
class CScintillaCtrl;

struct LanguageSetup {
  int lexer = 0;
  int keywordMask = 0;            // the keyword sets the lexer takes, one bit per set
  bool foldPreprocessor = false;  // folds on preprocessor lines too
  void (*byHand)(CScintillaCtrl& control, int languageId) = nullptr;  // in place of the above
};

// The set-up of a built-in language; nullptr for plain text and the search results, which take
// the plain lexer, and for external lexers.
const LanguageSetup* FindLanguageSetup(int languageId);
