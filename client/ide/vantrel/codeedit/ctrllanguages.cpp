// Set-up of the languages outside the built-in table: external lexers named by the store
// and user-defined languages.
#include <cstdio>

#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"

void CScintillaCtrl::SetupExternalLexer(int id) {
  EditorParameters& store = *EditorParameters::Instance();
  const char* name = store.GetExternalLanguageName(id - kLanguageIdEnd);
  if (!name) return;
  SendText(SCI_SETLEXERLANGUAGE, 0, name);
  const LexerStyleSet* set = store.GetLexerStyleSets().GetByName(name);
  if (!set) return;
  for (int i = 0; i < set->GetCount(); ++i) {
    const EditorStyle& style = set->GetStyle(i);
    ApplyStyleWithOverride(style);
    if (style.keywordClass < 0 || style.keywordClass > 30) continue;
    // Classes past the store's 20 slots add nothing after the blank.
    std::string text = style.keywords ? *style.keywords : std::string();
    SendText(SCI_SETKEYWORDS, style.keywordClass, CompleteKeywordList(text, id, style.keywordClass));
  }
}

std::string CScintillaCtrl::QuoteUserKeywords(const std::string& list) {
  std::string out;
  out.reserve(list.size());
  bool inDouble = false, inSingle = false, printableSeen = false;
  const size_t n = list.size();
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  for (size_t i = 0; i < n; ++i) {
    const char c = list[i];
    if (c == '"' && !inSingle) {
      inDouble = !inDouble;
    } else if (c == '\'' && !inDouble) {
      inSingle = !inSingle;
    } else if (c == '\\' && i + 1 < n && (list[i + 1] == '"' || list[i + 1] == '\'' || list[i + 1] == '\\')) {
      out += list[++i];
    } else if (!inDouble && !inSingle) {
      out += c;
    } else if (!blank(c)) {
      out += c;
      printableSeen = true;
    } else if (printableSeen && i > 0 && list[i - 1] != '"' && i + 1 < n && list[i + 1] != '"' && !blank(list[i + 1])) {
      out += inDouble ? '\x0B' : '\x08';
    }
  }
  return out;
}

void CScintillaCtrl::SetupUserLanguage(const std::string& name) {
  Send(SCI_SETLEXER, kUserLanguageLexer);
  const UserDefinedLanguage* language = EditorParameters::Instance()->GetUserLanguage(name);
  if (!language) return;
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  SetProperty("fold", "1");
  SetProperty("userDefine.isCaseIgnored", flag(language->caseIgnored));
  SetProperty("userDefine.allowFoldOfComments", flag(language->allowFoldOfComments));
  SetProperty("userDefine.foldCompact", flag(language->foldCompact));
  for (int i = 0; i < 8; ++i)
    SetProperty("userDefine.prefixKeywords" + std::to_string(i + 1), flag(language->prefixKeywords[i]));
  for (int k = 0; k < kUserKeywordLists; ++k)
    SendText(SCI_SETKEYWORDS, k, QuoteUserKeywords(language->keywordLists[k]));
  SetProperty("userDefine.forcePureLC", std::to_string(language->forcePureLC));
  SetProperty("userDefine.decimalSeparator", std::to_string(language->decimalSeparator));
  SetProperty("userDefine.udlName", std::to_string(language->id));
  for (int i = 0; i < kUserStyles; ++i) {
    const EditorStyle& style = language->styles[i];
    if (style.styleId == -1) continue;
    char key[32];
    std::snprintf(key, sizeof key, "userDefine.nesting.%02d", i);
    SetProperty(key, std::to_string(style.nesting));
    ApplyStyleWithOverride(style);
  }
}
