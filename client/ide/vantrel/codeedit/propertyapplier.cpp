#include "client/ide/vantrel/codeedit/propertyapplier.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "client/ide/vantrel/codeedit/editorsettings.h"
#include "client/ide/vantrel/codeedit/propertyset.h"
#include "client/ide/vantrel/codeedit/scintillactrl.h"
#include "client/ide/vantrel/codeedit/texthelpers.h"

namespace {

PropertySet& Props() { return EditorPropertySet; }
std::string Num(int n) { return std::to_string(n); }

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

bool PropertyApplier::IsValidXpm(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  std::vector<std::string> head;
  Split(head, lines[0]);
  if (head.size() != 4) return false;
  for (const std::string& field : head)
    if (!IsDigits(field) || field.size() > 6) return false;
  const size_t width = std::stoul(head[0]), height = std::stoul(head[1]), colours = std::stoul(head[2]);
  if (head[3] != "1" || lines.size() != 1 + colours + height) return false;
  std::set<char> known;
  for (size_t i = 1; i <= colours; ++i) {
    const std::string& c = lines[i];
    // "<char> c <colour>" or "<char>  c <colour>"
    size_t at = c.size() > 2 && c[1] == ' ' && c[2] == ' ' ? 3 : 2;
    if (c.size() < 5 || c[1] != ' ' || c.size() < at + 3 || c[at] != 'c' || c[at + 1] != ' ') return false;
    known.insert(c[0]);
  }
  for (size_t row = 1 + colours; row < lines.size(); ++row) {
    if (lines[row].size() != width) return false;
    for (char ch : lines[row])
      if (!known.count(ch)) return false;
  }
  return true;
}

bool PropertyApplier::SendInt(const std::string& key, int message, int wParam) {
  if (!Props().Exists(key)) return false;
  const int value = Props().GetInt(key, 0);
  if (wParam == -1)
    m_editor.Send(message, value);
  else
    m_editor.Send(message, wParam, value);
  return true;
}

bool PropertyApplier::SendColour(const std::string& key, int message, int wParam) {
  if (!Props().Exists(key)) return false;
  const int colour = ParseColour(Props().GetExpanded(key));
  if (wParam == -1)
    m_editor.Send(message, colour);
  else
    m_editor.Send(message, wParam, colour);
  return true;
}

void PropertyApplier::SendColourPair(const std::string& key, int foreMessage, int backMessage, int wParam) {
  if (!Props().Exists(key)) return;
  std::map<std::string, std::string> items;
  ParseStyleList(Props().GetExpanded(key), items);
  if (items.count("fore")) m_editor.Send(foreMessage, wParam, ParseColour(items["fore"]));
  if (items.count("back")) m_editor.Send(backMessage, wParam, ParseColour(items["back"]));
}

void PropertyApplier::SendXpm(const std::string& key, int message, int number) {
  if (!Props().Exists(key)) return;
  const std::vector<std::string> lines = ReadLines(Props().GetExpanded(key));
  if (!IsValidXpm(lines)) return;
  // The component takes an image given as its lines.
  std::vector<const char*> rows;
  for (const std::string& line : lines) rows.push_back(line.c_str());
  m_editor.Send(message, number, reinterpret_cast<intptr_t>(rows.data()));
}

void PropertyApplier::ApplyAll() {
  ApplyText();
  ApplyScrolling();
  ApplyWhiteSpace();
  ApplyLineEnds();
  ApplyStyles();
  ApplyCaret();
  ApplySelection();
  ApplyHotspots();
  ApplyMargins();
  ApplyWindow();
  ApplyIndentation();
  ApplyMarkers();
  ApplyIndicators();
  ApplyCompletion();
  ApplyCallTips();
  ApplyPrinting();
  ApplyFolding();
  ApplyWrapping();
  ApplyEdge();
  ApplyLexer();
}

void PropertyApplier::ApplyText() { SendInt("text.style.bits", SCI_SETSTYLEBITS); }

void PropertyApplier::ApplyScrolling() {
  SendInt("scroll.h.scrollbar.visible", SCI_SETHSCROLLBAR);
  SendInt("scroll.v.scrollbar.visible", SCI_SETVSCROLLBAR);
  SendInt("scroll.x.offset", SCI_SETXOFFSET);
  SendInt("scroll.width", SCI_SETSCROLLWIDTH);
  SendInt("scroll.width.tracking", SCI_SETSCROLLWIDTHTRACKING);
  SendInt("scroll.endatlastline", SCI_SETENDATLASTLINE);
}

void PropertyApplier::ApplyWhiteSpace() {
  SendInt("whitespace.view", SCI_SETVIEWWS);
  if (Props().Exists("whitespace.use.colour"))
    SendColourPair("whitespace.colour", SCI_SETWHITESPACEFORE, SCI_SETWHITESPACEBACK,
                   Props().GetInt("whitespace.use.colour"));
}

void PropertyApplier::ApplyLineEnds() {
  SendInt("line.eol.mode", SCI_SETEOLMODE);
  SendInt("line.eol.view", SCI_SETVIEWEOL);
}

void PropertyApplier::ApplyStyle(int style, const std::string& key) {
  if (!Props().Exists(key)) return;
  std::map<std::string, std::string> items;
  ParseStyleList(Props().GetExpanded(key), items);
  // Flags given bare ("bold") are on; a value is taken as its number.
  auto flag = [](const std::string& v) { return v.empty() ? 1 : std::atoi(v.c_str()); };
  static const std::map<std::string, int> kFlags = {
      {"bold", SCI_STYLESETBOLD},           {"italic", SCI_STYLESETITALIC},   {"underline", SCI_STYLESETUNDERLINE},
      {"eolfilled", SCI_STYLESETEOLFILLED}, {"visible", SCI_STYLESETVISIBLE}, {"changeable", SCI_STYLESETCHANGEABLE},
      {"hotspot", SCI_STYLESETHOTSPOT}};
  static const std::map<std::string, int> kNumbers = {
      {"size", SCI_STYLESETSIZE}, {"characterset", SCI_STYLESETCHARACTERSET}, {"case", SCI_STYLESETCASE}};
  for (const auto& [name, value] : items) {
    if (name == "font") {
      m_editor.SendText(SCI_STYLESETFONT, style, value);
    } else if (name == "fore" || name == "back") {
      m_editor.Send(name == "fore" ? SCI_STYLESETFORE : SCI_STYLESETBACK, style, ParseColour(value));
    } else if (auto f = kFlags.find(name); f != kFlags.end()) {
      m_editor.Send(f->second, style, flag(value));
    } else if (auto n = kNumbers.find(name); n != kNumbers.end()) {
      m_editor.Send(n->second, style, std::atoi(value.c_str()));
    }
  }
}

void PropertyApplier::ApplyStyles() {
  if (Props().Exists("style.*.32")) {
    ApplyStyle(32, "style.*.32");
    m_editor.Send(SCI_STYLECLEARALL);
  }
  for (int n = 0; n <= 255; ++n) {
    ApplyStyle(n, "style.*." + Num(n));
    ApplyStyle(n, "style." + m_language + "." + Num(n));
  }
}

void PropertyApplier::ApplyCaret() {
  SendColour("caret.fore", SCI_SETCARETFORE);
  SendInt("caret.line.visible", SCI_SETCARETLINEVISIBLE);
  SendColour("caret.line.back", SCI_SETCARETLINEBACK);
  SendInt("caret.line.back.alpha", SCI_SETCARETLINEBACKALPHA);
  SendInt("caret.period", SCI_SETCARETPERIOD);
  SendInt("caret.width", SCI_SETCARETWIDTH);
  SendInt("control.char.symbol", SCI_SETCONTROLCHARSYMBOL);
  SendInt("caret.sticky", SCI_SETCARETSTICKY);
}

void PropertyApplier::ApplySelection() {
  if (Props().Exists("sel.use.colour"))
    SendColourPair("sel.colour", SCI_SETSELFORE, SCI_SETSELBACK, Props().GetInt("sel.use.colour"));
  SendInt("sel.alpha", SCI_SETSELALPHA);
  SendInt("sel.eolfilled", SCI_SETSELEOLFILLED);
}

void PropertyApplier::ApplyHotspots() {
  if (Props().Exists("hotspot.active.use.colour"))
    SendColourPair("hotspot.active.colour", SCI_SETHOTSPOTACTIVEFORE, SCI_SETHOTSPOTACTIVEBACK,
                   Props().GetInt("hotspot.active.use.colour"));
  SendInt("hotspot.active.underline", SCI_SETHOTSPOTACTIVEUNDERLINE);
  SendInt("hotspot.singleline", SCI_SETHOTSPOTSINGLELINE);
}

void PropertyApplier::ApplyMargins() {
  SendInt("margin.left", SCI_SETMARGINLEFT, 0);
  SendInt("margin.right", SCI_SETMARGINRIGHT, 0);
  for (int n = 0; n <= 4; ++n) {
    const std::string key = "margin." + Num(n);
    const bool visibleGiven = Props().Exists(key + ".visible");
    const int visible = visibleGiven ? Props().GetInt(key + ".visible") : 1;
    if (SendInt(key + ".type", SCI_SETMARGINTYPEN, n) && Props().GetInt(key + ".type") == 1 && visibleGiven)
      Props().SetInt("linenumber.view", visible);
    if (visibleGiven || Props().Exists(key + ".width"))
      m_editor.Send(SCI_SETMARGINWIDTHN, n, visible ? Props().GetInt(key + ".width") : 0);
    if (SendInt(key + ".mask", SCI_SETMARGINMASKN, n) &&
        static_cast<unsigned>(Props().GetInt(key + ".mask")) == SC_MASK_FOLDERS && visibleGiven)
      Props().SetInt("fold.view", visible);
    SendInt(key + ".sensitive", SCI_SETMARGINSENSITIVEN, n);
  }
  if (Props().Exists("margin.fold.use.colour"))
    SendColour("margin.fold.colour", SCI_SETFOLDMARGINCOLOUR, Props().GetInt("margin.fold.use.colour"));
  if (Props().Exists("margin.fold.highlight.use.colour"))
    SendColour("margin.fold.highlight.colour", SCI_SETFOLDMARGINHICOLOUR,
               Props().GetInt("margin.fold.highlight.use.colour"));
}

void PropertyApplier::ApplyWindow() {
  SendInt("mouse.down.capture", SCI_SETMOUSEDOWNCAPTURES);
  SendInt("popup.use", SCI_USEPOPUP);
  SendInt("buffered.draw", SCI_SETBUFFEREDDRAW);
  SendInt("two.phase.draw", SCI_SETTWOPHASEDRAW);
  SendInt("code.page", SCI_SETCODEPAGE);
  if (Props().Exists("word.chars")) m_editor.SendText(SCI_SETWORDCHARS, 0, Props().GetExpanded("word.chars"));
  if (Props().Exists("whitespace.chars"))
    m_editor.SendText(SCI_SETWHITESPACECHARS, 0, Props().GetExpanded("whitespace.chars"));
}

void PropertyApplier::ApplyIndentation() {
  SendInt("tab.width", SCI_SETTABWIDTH);
  SendInt("tab.use", SCI_SETUSETABS);
  SendInt("indent.width", SCI_SETINDENT);
  SendInt("indent.tab.indent", SCI_SETTABINDENTS);
  SendInt("indent.backspace.unindent", SCI_SETBACKSPACEUNINDENTS);
  SendInt("indent.indentation.guide.view", SCI_SETINDENTATIONGUIDES);
  SendInt("indent.highlight.guide", SCI_SETHIGHLIGHTGUIDE);
}

void PropertyApplier::ApplyMarkers() {
  for (int n = 0; n <= 31; ++n) {
    const std::string key = "marker." + Num(n);
    SendXpm(key + ".pixmap", SCI_MARKERDEFINEPIXMAP, n);
    SendColourPair(key + ".colour", SCI_MARKERSETFORE, SCI_MARKERSETBACK, n);
    SendInt(key + ".alpha", SCI_MARKERSETALPHA, n);
  }
}

void PropertyApplier::ApplyIndicators() {
  for (int n = 0; n <= 31; ++n) {
    const std::string key = "indicator." + Num(n);
    const bool style = SendInt(key + ".style", SCI_INDICSETSTYLE, n);
    const bool fore = SendColour(key + ".fore", SCI_INDICSETFORE, n);
    if (style || fore) {
      m_editor.Send(SCI_INDICSETALPHA, n, 100);
      m_editor.Send(SCI_INDICSETUNDER, n, 1);
    }
  }
}

void PropertyApplier::ApplyCompletion() {
  auto firstChar = [&](const char* key, int message) {
    const std::string value = Props().GetExpanded(key);
    if (Props().Exists(key) && !value.empty()) m_editor.Send(message, static_cast<unsigned char>(value[0]));
  };
  firstChar("autoc.separator", SCI_AUTOCSETSEPARATOR);
  if (Props().Exists("autoc.fillups")) m_editor.SendText(SCI_AUTOCSETFILLUPS, 0, Props().GetExpanded("autoc.fillups"));
  SendInt("autoc.choose.single", SCI_AUTOCSETCHOOSESINGLE);
  SendInt("autoc.ignore.case", SCI_AUTOCSETIGNORECASE);
  SendInt("autoc.auto.hide", SCI_AUTOCSETAUTOHIDE);
  SendInt("autoc.drop.restofword", SCI_AUTOCSETDROPRESTOFWORD);
  firstChar("autoc.type.separator", SCI_AUTOCSETTYPESEPARATOR);
  for (int n = 0; n <= 31; ++n) SendXpm("autoc.register." + Num(n) + ".image", SCI_REGISTERIMAGE, n);
  SendInt("autoc.max.height", SCI_AUTOCSETMAXHEIGHT);
  SendInt("autoc.max.width", SCI_AUTOCSETMAXWIDTH);
}

void PropertyApplier::ApplyCallTips() {
  SendColourPair("calltip.colour", SCI_CALLTIPSETFORE, SCI_CALLTIPSETBACK, 0);
  SendColour("calltip.highlight.fore", SCI_CALLTIPSETFOREHLT);
  SendInt("calltip.use.style", SCI_CALLTIPUSESTYLE);
}

void PropertyApplier::ApplyPrinting() {
  SendInt("print.magnification", SCI_SETPRINTMAGNIFICATION);
  SendInt("print.colour.mode", SCI_SETPRINTCOLOURMODE);
  SendInt("print.wrap.mode", SCI_SETPRINTWRAPMODE);
}

void PropertyApplier::ApplyFolding() {
  SendInt("fold.flags", SCI_SETFOLDFLAGS);
  if (Props().Exists("fold.style")) {
    const std::string style = Props().GetExpanded("fold.style");
    const int row = style == "arrow"    ? kFoldArrow
                    : style == "plus"   ? kFoldSimple
                    : style == "circle" ? kFoldCircle
                                        : kFoldBox;
    const int* symbols = CScintillaCtrl::FoldMarkerSymbols(row);
    for (int i = 0; i < 7; ++i) {
      m_editor.Send(SCI_MARKERDEFINE, CScintillaCtrl::kFoldMarkers[i], symbols[i]);
      m_editor.Send(SCI_MARKERSETFORE, CScintillaCtrl::kFoldMarkers[i], 0xFFFFFF);
      m_editor.Send(SCI_MARKERSETBACK, CScintillaCtrl::kFoldMarkers[i], 0x000000);
    }
  }
  if (!Props().Exists("fold.fold"))
    Props().SetInt("fold.fold",
                   static_cast<int>(m_editor.Send(SCI_GETPROPERTYINT, reinterpret_cast<uintptr_t>("fold"), 1)));
  const std::pair<const char*, const char*> kSwitches[] = {{"fold.fold", "fold"},
                                                           {"fold.compact", "fold.compact"},
                                                           {"fold.html", "fold.html"},
                                                           {"fold.comment", "fold.comment"}};
  for (const auto& [key, property] : kSwitches)
    if (Props().Exists(key))
      m_editor.Send(SCI_SETPROPERTY, reinterpret_cast<uintptr_t>(property),
                    reinterpret_cast<intptr_t>(Props().GetInt(key) == 0 ? "0" : "1"));
}

void PropertyApplier::ApplyWrapping() {
  SendInt("line.wrap.mode", SCI_SETWRAPMODE);
  SendInt("line.wrap.visual.flags", SCI_SETWRAPVISUALFLAGS);
  SendInt("line.wrap.visual.flags.location", SCI_SETWRAPVISUALFLAGSLOCATION);
  SendInt("line.wrap.startindent", SCI_SETWRAPSTARTINDENT);
  SendInt("line.wrap.layout.cache", SCI_SETLAYOUTCACHE);
  SendInt("line.wrap.split", SCI_LINESSPLIT);
}

void PropertyApplier::ApplyEdge() {
  SendInt("line.edge.mode", SCI_SETEDGEMODE);
  SendInt("line.edge.column", SCI_SETEDGECOLUMN);
  SendColour("line.edge.back", SCI_SETEDGECOLOUR);
}

void PropertyApplier::ApplyLexer() {
  const std::string prefix = "lexer." + m_language;
  if (Props().Exists(prefix + ".language"))
    m_editor.SendText(SCI_SETLEXERLANGUAGE, 0, Props().GetExpanded(prefix + ".language"));
  else
    m_editor.Send(SCI_SETLEXER, 1);
  if (Props().Exists(prefix + ".library"))
    m_editor.SendText(SCI_LOADLEXERLIBRARY, 0, Props().GetExpanded(prefix + ".library"));
  for (int n = 0; n <= 29; ++n) {
    const std::string key = "keywords." + m_language + "." + Num(n);
    if (Props().Exists(key)) m_editor.SendText(SCI_SETKEYWORDS, n, Props().GetExpanded(key));
  }
}
