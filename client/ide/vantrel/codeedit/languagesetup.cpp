#include "client/ide/vantrel/codeedit/languagesetup.h"

#include <map>
#include <string>
#include <vector>

#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"

namespace {

EditorParameters& Store() { return *EditorParameters::Instance(); }

void KeywordsFrom(CScintillaCtrl& c, int set, const std::string& slot, int languageId, int keywordClass) {
  std::string text = slot;
  c.SendText(SCI_SETKEYWORDS, set, c.CompleteKeywordList(text, languageId, keywordClass));
}

void KeywordsOrEmpty(const CScintillaBase& c, int set, int languageId, int keywordClass) {
  const std::string* list = Store().GetKeywordList(languageId, keywordClass);
  c.SendText(SCI_SETKEYWORDS, set, list ? *list : std::string());
}

void FoldMarkup(const CScintillaBase& c) {
  c.SetProperty("fold", "1");
  c.SetProperty("fold.compact", "0");
  c.SetProperty("fold.html", "1");
  c.SetProperty("fold.hypertext.comment", "1");
}

void FoldCode(const CScintillaBase& c) {
  c.SetProperty("fold", "1");
  c.SetProperty("fold.compact", "0");
  c.SetProperty("fold.comment", "1");
  c.SetProperty("fold.preprocessor", "1");
}

// HTML and the pages that embed script in it (PHP, ASP, JSP): the markup's keywords, then
// those of JavaScript, PHP and VBScript in their own sets and styles.
void SetupPage(CScintillaCtrl& c, int) {
  c.Send(SCI_SETLEXER, 4);
  KeywordsOrEmpty(c, 0, kLangHtml, 0);
  c.ApplyLexerStyles(kLangHtml, nullptr);
  struct Embedded {
    int language, set, listOf;
    std::vector<int> eolFilled;
  };
  const Embedded embedded[] = {{kLangJavaScript, 1, kLangJavaScript, {41, 42, 44}},
                               {kLangPhp, 4, kLangPhp, {118, 124}},
                               {kLangAsp, 2, kLangVb, {81}}};
  for (const Embedded& e : embedded) {
    std::string fresh[10];
    c.ApplyLexerStyles(e.language, fresh);
    KeywordsFrom(c, e.set, fresh[0], e.listOf, 0);
    for (int style : e.eolFilled) c.Send(SCI_STYLESETEOLFILLED, style, 1);
  }
  FoldMarkup(c);
}

void SetupXml(CScintillaCtrl& c, int) {
  c.Send(SCI_SETLEXER, 5);
  for (int k = 0; k <= 3; ++k) c.SendText(SCI_SETKEYWORDS, k, std::string());
  c.ApplyLexerStyles(kLangXml, nullptr);
  FoldMarkup(c);
}

// The C family: C, C++, C#, Java, resource scripts, JavaScript and ActionScript.
void SetupCFamily(CScintillaCtrl& c, int id) {
  c.Send(SCI_SETLEXER, 3);
  if (id != kLangRc && id != kLangJavaScript) {
    if (const std::string* list = Store().GetKeywordList(kLangCpp, 3)) c.SendText(SCI_SETKEYWORDS, 2, *list);
  }
  if (id == kLangJavaScript) {
    // JavaScript's own styles are numbered as the embedded script's of a page.
    if (const LexerStyleSet* js = Store().GetLexerStyleSets().GetByName("javascript")) {
      static const std::map<int, int> kMap = {{41, 0}, {42, 1}, {43, 2}, {44, 3},  {45, 4}, {46, 11},
                                              {47, 5}, {48, 6}, {49, 7}, {50, 10}, {52, 14}};
      for (int i = 0; i < js->GetCount(); ++i) {
        EditorStyle style = js->GetStyle(i);
        auto m = kMap.find(style.styleId);
        if (m != kMap.end()) style.styleId = m->second;
        c.ApplyStyleWithOverride(style);
      }
    }
    for (int style : {0, 2, 1, 3}) c.Send(SCI_STYLESETEOLFILLED, style, 1);
  }
  std::string slots[10];
  c.ApplyLexerStyles(id, slots);
  KeywordsFrom(c, 0, slots[0], id, 0);
  KeywordsFrom(c, 1, slots[2], id, 2);
  FoldCode(c);
  c.SetProperty("lexer.cpp.track.preprocessor", "0");
}

void SetupObjc(CScintillaCtrl& c, int) {
  c.Send(SCI_SETLEXER, kObjcLexer);
  std::string slots[10];
  c.ApplyLexerStyles(kLangObjc, slots);
  KeywordsFrom(c, 0, slots[0], kLangObjc, 0);
  KeywordsFrom(c, 1, slots[2], kLangObjc, 2);
  KeywordsOrEmpty(c, 2, kLangCpp, 3);
  KeywordsFrom(c, 3, slots[1], kLangObjc, 1);
  KeywordsFrom(c, 4, slots[3], kLangObjc, 3);
  FoldCode(c);
}

void SetupMakefile(CScintillaCtrl& c, int) {
  c.Send(SCI_SETLEXER, 11);
  c.ApplyLexerStyles(kLangMakefile, nullptr);
}

void SetupIni(CScintillaCtrl& c, int) {
  c.Send(SCI_SETLEXER, 9);
  c.Send(SCI_STYLESETEOLFILLED, 2, 1);
  c.ApplyLexerStyles(kLangIni, nullptr);
  c.SetProperty("fold", "1");
  c.SetProperty("fold.compact", "0");
}

// Text art (NFO, and UDF alike): one fixed-pitch style over the whole text.
void SetupNfo(CScintillaCtrl& c, int) {
  EditorStyle nfo;
  nfo.styleId = 32;
  nfo.fontName = std::string("Lucida Console");
  nfo.fontSize = 10;
  if (const LexerStyleSet* set = Store().GetLexerStyleSets().GetByName("nfo")) {
    int i = set->GetIndexByName("DEFAULT");
    if (i != -1) {
      nfo.background = set->GetStyle(i).background;
      nfo.foreground = set->GetStyle(i).foreground;
      nfo.colourStyle = set->GetStyle(i).colourStyle;
    }
  }
  c.ApplyStyle(nfo);
  c.Send(SCI_STYLECLEARALL);
}

void SetupSql(CScintillaCtrl& c, int) {
  c.SetProperty("sql.backslash.escapes", "1");
  c.SetLexerAndKeywords(7, kLangSql, 0x01);
}

void SetupTex(CScintillaCtrl& c, int) {
  for (int k = 0; k <= 3; ++k) c.SendText(SCI_SETKEYWORDS, k, std::string());
  c.SetLexerAndKeywords(49, kLangTex, 0);
}

void SetupTcl(CScintillaCtrl& c, int) {
  c.Send(SCI_SETLEXER, 25);
  std::string slots[10];
  c.ApplyLexerStyles(kLangTcl, slots);
  KeywordsFrom(c, 0, slots[0], kLangTcl, 0);
  KeywordsFrom(c, 1, slots[2], kLangTcl, 2);
}

void SetupRuby(CScintillaCtrl& c, int) {
  c.SetLexerAndKeywords(22, kLangRuby, 0x01);
  c.Send(SCI_STYLESETEOLFILLED, 3, 1);
}

LanguageSetup ByHand(void (*routine)(CScintillaCtrl&, int)) {
  LanguageSetup setup;
  setup.byHand = routine;
  return setup;
}

const std::map<int, LanguageSetup>& Setups() {
  static const std::map<int, LanguageSetup> kSetups = {
      {kLangPhp, ByHand(SetupPage)},
      {kLangHtml, ByHand(SetupPage)},
      {kLangAsp, ByHand(SetupPage)},
      {kLangJsp, ByHand(SetupPage)},
      {kLangXml, ByHand(SetupXml)},
      {kLangC, ByHand(SetupCFamily)},
      {kLangCpp, ByHand(SetupCFamily)},
      {kLangCs, ByHand(SetupCFamily)},
      {kLangJava, ByHand(SetupCFamily)},
      {kLangRc, ByHand(SetupCFamily)},
      {kLangJavaScript, ByHand(SetupCFamily)},
      {kLangActionScript, ByHand(SetupCFamily)},
      {kLangObjc, ByHand(SetupObjc)},
      {kLangMakefile, ByHand(SetupMakefile)},
      {kLangIni, ByHand(SetupIni)},
      {kLangNfo, ByHand(SetupNfo)},
      {kLangUdf, ByHand(SetupNfo)},
      {kLangSql, ByHand(SetupSql)},
      {kLangTex, ByHand(SetupTex)},
      {kLangTcl, ByHand(SetupTcl)},
      {kLangRuby, ByHand(SetupRuby)},
      {kLangPascal, {18, 0x01, true}},
      {kLangAutoIt, {60, 0x7F, true}},
      {kLangVerilog, {56, 0x03, true}},
      {kLangBatch, {12, 0x01}},
      {kLangVb, {8, 0x01}},
      {kLangCss, {38, 0x03}},
      {kLangPerl, {6, 0x01}},
      {kLangPython, {2, 0x01}},
      {kLangLua, {15, 0x0F}},
      {kLangFortran, {37, 0x07}},
      {kLangBash, {62, 0x01}},
      {kLangNsis, {43, 0x0F}},
      {kLangLisp, {21, 0x03}},
      {kLangScheme, {21, 0x03}},
      {kLangAsm, {34, 0x3F}},
      {kLangDiff, {16, 0}},
      {kLangProps, {9, 0}},
      {kLangPostScript, {42, 0x0F}},
      {kLangSmalltalk, {72, 0x01}},
      {kLangVhdl, {64, 0x7F}},
      {kLangKix, {57, 0x07}},
      {kLangCaml, {65, 0x07}},
      {kLangAda, {20, 0x01}},
      {kLangMatlab, {32, 0x01}},
      {kLangHaskell, {68, 0x01}},
      {kLangInno, {76, 0x3F}},
      {kLangCmake, {80, 0x07}},
      {kLangYaml, {48, 0x01}},
      {kLangCobol, {92, 0x07}},
      {kLangGui4Cli, {58, 0x1F}},
      {kLangD, {79, 0x7F}},
      {kLangPowerShell, {88, 0x07}},
      {kLangR, {86, 0x07}},
      {kLangCoffeeScript, {102, 0x0F}},
  };
  return kSetups;
}

}  // namespace

const LanguageSetup* FindLanguageSetup(int languageId) {
  auto found = Setups().find(languageId);
  return found == Setups().end() ? nullptr : &found->second;
}
