// Language set-up of the editor control: lexer, keyword sets, styles, widget colours,
// fold markers and the margins.
#include <cstdio>
#include <cstring>

#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/languagesetup.h"
#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"

namespace {

EditorParameters& Store() { return *EditorParameters::Instance(); }

const int kIndicatorDefaults[][2] = {{31, 0x0000FF}, {29, 0x00FF00}, {28, 0xFF0000}, {27, 0xFF0080}, {26, 0x00FFFF},
                                     {25, 0xFFFF00}, {24, 0x0080FF}, {23, 0x00FFFF}, {22, 0xFF0080}, {21, 0x008000}};

const int kFoldSymbols[5][7] = {
    {7, 8, 5, 5, 5, 5, 5},        // simple
    {6, 2, 5, 5, 5, 5, 5},        // arrow
    {20, 18, 9, 16, 19, 21, 17},  // circle
    {14, 12, 9, 10, 13, 15, 11},  // box
    {14, 12, 9, 10, 13, 15, 11},  // none: as box
};

}  // namespace

const int CScintillaCtrl::kFoldMarkers[7] = {31, 30, 29, 28, 25, 26, 27};

const int* CScintillaCtrl::FoldMarkerSymbols(int folderMarkStyle) {
  if (folderMarkStyle < 1 || folderMarkStyle > 5) folderMarkStyle = 4;
  return kFoldSymbols[folderMarkStyle - 1];
}

CScintillaCtrl::~CScintillaCtrl() = default;

bool CScintillaCtrl::IsEastAsianCodePage() const {
  return m_documentCodePage == 950 || m_documentCodePage == 936 || m_documentCodePage == 932 ||
         m_documentCodePage == 949;
}

bool CScintillaCtrl::LanguageHasFolding(int id) {
  static const int kWithout[] = {0, 10, 12, 14, 32, 34, 37, 39, 42, 45};
  for (int without : kWithout)
    if (id == without) return false;
  return true;
}

std::string& CScintillaCtrl::CompleteKeywordList(std::string& text, int languageId, int keywordClass) const {
  text += ' ';
  if (const std::string* list = Store().GetKeywordList(languageId, keywordClass)) text += *list;
  return text;
}

void CScintillaCtrl::SetKeywordSet(int languageId, const char* prefix, int set) {
  std::string text = prefix ? prefix : "";
  SendText(SCI_SETKEYWORDS, set, CompleteKeywordList(text, languageId, set));
}

void CScintillaCtrl::ApplyStyle(const EditorStyle& style) {
  const int s = style.styleId;
  if (style.colourStyle & 1) Send(SCI_STYLESETFORE, s, style.foreground);
  if (style.colourStyle & 2) Send(SCI_STYLESETBACK, s, style.background);
  if (style.fontName && !style.fontName->empty()) SendText(SCI_STYLESETFONT, s, *style.fontName);
  if (style.fontStyle != -1) {
    Send(SCI_STYLESETBOLD, s, style.fontStyle & 1);
    Send(SCI_STYLESETITALIC, s, (style.fontStyle >> 1) & 1);
    Send(SCI_STYLESETUNDERLINE, s, (style.fontStyle >> 2) & 1);
  }
  if (style.fontSize > 0) Send(SCI_STYLESETSIZE, s, style.fontSize);
}

void CScintillaCtrl::ApplyStyleWithOverride(EditorStyle style) {
  const GlobalOverride& flags = Store().GetGlobalOverride();
  const StyleSet& globals = Store().GetGlobalStyles();
  int gi = globals.GetIndexByName("Global override");
  if (flags.Any() && gi != -1) {
    const EditorStyle& g = globals.GetStyle(gi);
    auto colour = [&](bool flag, int bit, int from, int& to) {
      if (!flag) return;
      if (g.colourStyle & bit) {
        style.colourStyle |= bit;
        to = from;
      } else if (style.styleId == 32) {
        style.colourStyle |= bit;
      } else {
        style.colourStyle &= ~bit;
      }
    };
    colour(flags.foreground, 1, g.foreground, style.foreground);
    colour(flags.background, 2, g.background, style.background);
    if (flags.fontName && g.fontName && !g.fontName->empty()) style.fontName = g.fontName;
    if (flags.fontSize && g.fontSize > 0) style.fontSize = g.fontSize;
    if (g.fontStyle != -1) {
      if (style.fontStyle == -1) style.fontStyle = 0;
      const bool on[3] = {flags.bold, flags.italic, flags.underline};
      for (int bit = 0; bit < 3; ++bit)
        if (on[bit]) style.fontStyle = (style.fontStyle & ~(1 << bit)) | (g.fontStyle & (1 << bit));
    }
  }
  ApplyStyle(style);
}

void CScintillaCtrl::ApplyLexerStyles(int languageId, std::string* slots) {
  if (languageId < 0 || languageId >= kLanguageIdEnd) return;
  const LexerStyleSet* set = Store().GetLexerStyleSets().GetByName(LanguageNameTable[languageId].lexerName);
  if (!set) return;
  for (int i = 0; i < set->GetCount(); ++i) {
    const EditorStyle& style = set->GetStyle(i);
    ApplyStyleWithOverride(style);
    if (slots && style.keywordClass >= 0 && style.keywordClass <= 9 && style.keywords)
      slots[style.keywordClass] = *style.keywords;
  }
}

void CScintillaCtrl::SetLexerAndKeywords(int lexer, int languageId, int mask) {
  Send(SCI_SETLEXER, lexer);
  std::string slots[10];
  ApplyLexerStyles(languageId, slots);
  for (int k = 0; k <= 6; ++k)
    if (mask & (1 << k)) SetKeywordSet(languageId, slots[k].c_str(), k);
  SetProperty("fold", "1");
  SetProperty("fold.compact", "0");
  SetProperty("fold.comment", "1");
}

void CScintillaCtrl::SetupDocumentLanguage(int id) {
  StyleSet& globals = Store().GetGlobalStyles();
  int defaultIndex = globals.GetIndexById(32);
  if (defaultIndex != -1) {
    globals.GetStyle(defaultIndex).colourStyle = 3;
    ApplyStyleWithOverride(globals.GetStyle(defaultIndex));
  }
  Send(SCI_STYLECLEARALL);

  for (const auto& indicator : kIndicatorDefaults) {
    int i = globals.GetIndexById(indicator[0]);
    int colour = i != -1 ? globals.GetStyle(i).background : indicator[1];
    Send(SCI_INDICSETFORE, indicator[0], colour);
  }
  if (IsEastAsianCodePage()) Send(SCI_SETCODEPAGE, m_documentCodePage);
  if (Store().GetViewSettings().folderMarkStyle != kFoldNone) ShowMargin(2, LanguageHasFolding(id));

  if (const LanguageSetup* setup = FindLanguageSetup(id)) {
    if (setup->byHand) {
      setup->byHand(*this, id);
    } else {
      SetLexerAndKeywords(setup->lexer, id, setup->keywordMask);
      if (setup->foldPreprocessor) SetProperty("fold.preprocessor", "1");
    }
  } else if (id >= kLanguageIdEnd && id < Store().GetLanguageIdEnd()) {
    SetupExternalLexer(id);
  } else {
    Send(SCI_SETLEXER, m_documentCodePage == 950 ? 11 : 1);
  }

  for (int special : {37, 34, 35}) {
    int i = globals.GetIndexById(special);
    if (i != -1) ApplyStyleWithOverride(globals.GetStyle(i));
  }
  int lineNumbers = globals.GetIndexById(33);
  if (lineNumbers != -1) ApplyStyle(globals.GetStyle(lineNumbers));
  Send(SCI_SETSTYLEBITS, 8);
}

void CScintillaCtrl::DefineFoldMarker(int marker, int symbol, int fore, int back, int selectedBack) {
  Send(SCI_MARKERDEFINE, marker, symbol);
  Send(SCI_MARKERSETFORE, marker, fore);
  Send(SCI_MARKERSETBACK, marker, back);
  Send(SCI_MARKERSETBACKSELECTED, marker, selectedBack);
}

void CScintillaCtrl::ApplyWidgetStyles() {
  const StyleSet& g = Store().GetGlobalStyles();
  auto find = [&](const char* name) -> const EditorStyle* {
    int i = g.GetIndexByName(name);
    return i == -1 ? nullptr : &g.GetStyle(i);
  };
  if (const EditorStyle* s = find("Current line background colour")) Send(SCI_SETCARETLINEBACK, s->background);
  const EditorStyle* sel = find("Selected text colour");
  Send(SCI_SETSELBACK, 1, sel ? sel->background : 0x808080);
  int caret = g.GetIndexById(2069);
  Send(SCI_SETCARETFORE, caret != -1 ? g.GetStyle(caret).foreground : 0x000000);
  const EditorStyle* edge = find("Edge colour");
  Send(SCI_SETEDGECOLOUR, edge ? edge->foreground : 0xC0C0C0);
  const EditorStyle* margin = find("Fold margin");
  Send(SCI_SETFOLDMARGINCOLOUR, 1, margin ? margin->background : 0x808080);
  Send(SCI_SETFOLDMARGINHICOLOUR, 1, margin ? margin->foreground : 0xFFFFFF);
  const EditorStyle* fold = find("Fold");
  const EditorStyle* active = find("Fold active");
  int f = fold ? fold->foreground : 0x808080, b = fold ? fold->background : 0xFFFFFF;
  int a = active ? active->foreground : 0x0000FF;
  const int* symbols = FoldMarkerSymbols(Store().GetViewSettings().folderMarkStyle);
  for (int i = 0; i < 7; ++i) DefineFoldMarker(kFoldMarkers[i], symbols[i], b, f, a);
  Send(SCI_MARKERENABLEHIGHLIGHT, 1);
  const EditorStyle* ws = find("White space symbol");
  Send(SCI_SETWHITESPACEFORE, 1, ws ? ws->foreground : 0x000000);
}

void CScintillaCtrl::ShowMargin(int margin, bool show) {
  if (margin == 0)
    ShowLineNumbers(show);
  else
    Send(SCI_SETMARGINWIDTHN, margin, show ? (margin == 1 || margin == 2 ? 14 : 3) : 0);
}

void CScintillaCtrl::ShowLineNumbers(bool show) {
  if (show == m_lineNumbersShown) return;
  m_lineNumbersShown = show;
  if (show)
    RefitLineNumberMargin();
  else
    Send(SCI_SETMARGINWIDTHN, 0, 0);
}

void CScintillaCtrl::RefitLineNumberMargin() {
  if (!m_lineNumbersShown) return;
  int onScreen = static_cast<int>(Send(SCI_LINESONSCREEN));
  if (onScreen == 0) onScreen = 1;
  int first = static_cast<int>(Send(SCI_GETFIRSTVISIBLELINE));
  int last = first + onScreen + 1;
  if (Send(SCI_GETWRAPMODE) != 0) {
    const int lineCount = GetLineCount();
    for (int display = first + 1; display <= last; ++display) {
      int doc = static_cast<int>(Send(SCI_DOCLINEFROMVISIBLE, display));
      if (doc >= lineCount) break;
      if (doc == Send(SCI_DOCLINEFROMVISIBLE, display - 1)) ++last;
    }
  }
  int bottom = static_cast<int>(Send(SCI_DOCLINEFROMVISIBLE, last));
  int digits = 0;
  for (int n = bottom; n > 0; n /= 10) ++digits;
  if (digits < 3) digits = 3;
  int width = static_cast<int>(Send(SCI_TEXTWIDTH, 33, reinterpret_cast<intptr_t>("8")));
  Send(SCI_SETMARGINWIDTHN, 0, digits * width + 8);
}

void CScintillaCtrl::ShowNumberMargins(bool show) {
  char count[16];
  std::snprintf(count, sizeof count, "%d", GetLineCount());
  int width = static_cast<int>(Send(SCI_GETMARGINLEFT) + 20 + Send(SCI_GETMARGINRIGHT) + 2 +
                               Send(SCI_TEXTWIDTH, 33, reinterpret_cast<intptr_t>(count)));
  for (int margin = 0; margin <= 4; ++margin) {
    if (Send(SCI_GETMARGINTYPEN, margin) != 1) continue;
    Send(SCI_SETMARGINWIDTHN, margin, show ? width : 0);
    EditorPropertySet.SetInt("margin." + std::to_string(margin) + ".visible", show ? 1 : 0);
  }
}
