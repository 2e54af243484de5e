#include "client/ide/vantrel/codeedit/settingsreaders.h"

#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

namespace {

const TiXmlElement* Root(const TiXmlDocument& doc) { return doc.FirstChildElement("Quillmere"); }

std::optional<std::string> Attr(const TiXmlElement* e, const char* name) {
  const char* value = e->Attribute(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// A leading decimal integer; text without digits gives 0.
int LeadingInt(const char* text) { return text ? std::atoi(text) : 0; }

bool IsYes(const TiXmlElement* e, const char* name, bool current) {
  const char* value = e->Attribute(name);
  return value ? std::strcmp(value, "yes") == 0 : current;
}

void ReadInt(const TiXmlElement* e, const char* name, int& out) {
  if (const char* value = e->Attribute(name)) out = LeadingInt(value);
}

// The text of an element's first child node, when it has one.
std::optional<std::string> FirstChildText(const TiXmlElement* e) {
  const TiXmlNode* child = e->FirstChild();
  if (!child) return std::nullopt;
  return std::string(child->Value());
}

// Six hexadecimal digits red, green, blue as 0x00BBGGRR; -1 stays -1 (not set).
int ColourFromAttribute(const char* text) {
  int v = ParseHex(text);
  if (v == -1) return -1;
  return ((v & 0xFF) << 16) | (v & 0xFF00FF00) | ((v >> 16) & 0xFF);
}

void ReadStyle(int styleId, const TiXmlElement* e, StyleSet& set) {
  EditorStyle style;
  style.styleId = styleId;
  style.description = Attr(e, "name");
  if (const char* fg = e->Attribute("fgColor")) style.foreground = ColourFromAttribute(fg);
  if (const char* bg = e->Attribute("bgColor")) style.background = ColourFromAttribute(bg);
  if (const char* v = e->Attribute("colorStyle")) style.colourStyle = ParseDecimal(v);
  if (const char* v = e->Attribute("fontStyle")) style.fontStyle = ParseDecimal(v);
  if (const char* v = e->Attribute("fontSize")) style.fontSize = ParseDecimal(v);
  if (const char* v = e->Attribute("nesting")) style.nesting = ParseDecimal(v);
  style.fontName = Attr(e, "fontName");
  if (const char* v = e->Attribute("keywordClass")) style.keywordClass = KeywordClassFromName(v);
  style.keywords = FirstChildText(e);
  set.Add(style);
}

void ReadNamedList(const TiXmlElement* parent, const char* childName, int maximum, int limit,
                   std::vector<std::string>& out) {
  if (maximum < 1 || maximum > limit) return;
  for (const TiXmlElement* c = parent->FirstChildElement(childName); c && static_cast<int>(out.size()) < limit;
       c = c->NextSiblingElement(childName))
    if (const char* name = c->Attribute("name")) out.push_back(name);
}

void ReadSessionFiles(const TiXmlElement* view, std::vector<SessionFile>& files) {
  for (const TiXmlElement* f = view->FirstChildElement("File"); f; f = f->NextSiblingElement("File")) {
    const char* fileName = f->Attribute("filename");
    if (!fileName) continue;
    SessionFile file;
    file.fileName = fileName;
    file.firstVisibleLine = LeadingInt(f->Attribute("firstVisibleLine"));
    file.startPos = LeadingInt(f->Attribute("startPos"));
    file.endPos = LeadingInt(f->Attribute("endPos"));
    file.xOffset = LeadingInt(f->Attribute("xOffset"));
    file.selMode = LeadingInt(f->Attribute("selMode"));
    file.scrollWidth = LeadingInt(f->Attribute("scrollWidth"));
    if (const char* lang = f->Attribute("lang")) file.languageName = lang;
    if (const char* enc = f->Attribute("encoding")) file.encoding = LeadingInt(enc);
    for (const TiXmlElement* m = f->FirstChildElement("Mark"); m; m = m->NextSiblingElement("Mark"))
      if (const char* line = m->Attribute("line")) file.bookmarks.push_back(LeadingInt(line));
    for (const TiXmlElement* m = f->FirstChildElement("Fold"); m; m = m->NextSiblingElement("Fold"))
      if (const char* line = m->Attribute("line")) file.folds.push_back(LeadingInt(line));
    files.push_back(std::move(file));
  }
}

}  // namespace

void ReadLanguages(const TiXmlDocument& doc, std::vector<EditorLanguage>& languages) {
  const TiXmlElement* root = Root(doc);
  const TiXmlElement* list = root ? root->FirstChildElement("Languages") : nullptr;
  if (!list) return;
  for (const TiXmlElement* e = list->FirstChildElement("Language"); e; e = e->NextSiblingElement("Language")) {
    const char* name = e->Attribute("name");
    if (languages.size() >= kMaxLanguages || !name) continue;
    EditorLanguage lang;
    lang.name = name;
    lang.languageId = GetLanguageIdFromName(lang.name);
    lang.extensions = Attr(e, "ext");
    lang.commentLine = Attr(e, "commentLine");
    lang.commentStart = Attr(e, "commentStart");
    lang.commentEnd = Attr(e, "commentEnd");
    if (const char* tab = e->Attribute("tabSettings")) {
      int v = LeadingInt(tab);
      if (v != -1 && (v & 0x7F) != 0) {
        lang.tabSize = v & 0x7F;
        lang.tabsAsSpaces = (v & 0x80) != 0;
      }
    }
    for (const TiXmlElement* k = e->FirstChildElement("Keywords"); k; k = k->NextSiblingElement("Keywords")) {
      const char* kname = k->Attribute("name");
      int cls = kname ? KeywordClassFromName(kname) : -1;
      if (cls < 0) continue;
      lang.keywords[cls] = FirstChildText(k).value_or(std::string());
    }
    languages.push_back(std::move(lang));
  }
}

void ReadStyles(const TiXmlDocument& doc, LexerStyleTable& lexerStyles, StyleSet& globalStyles) {
  const TiXmlElement* root = Root(doc);
  const TiXmlElement* lexers = root ? root->FirstChildElement("LexerStyles") : nullptr;
  if (!lexers) return;
  for (const TiXmlElement* e = lexers->FirstChildElement("LexerType"); e; e = e->NextSiblingElement("LexerType")) {
    if (lexerStyles.GetCount() >= kMaxStyleSets) return;  // the global styles are not read either
    const char* name = e->Attribute("name");
    if (!name) continue;
    LexerStyleSet& set = lexerStyles.Add();
    set.lexerName = name;
    set.description = Attr(e, "desc");
    set.extensions = Attr(e, "ext");
    for (const TiXmlElement* w = e->FirstChildElement("WordsStyle"); w && !set.IsFull();
         w = w->NextSiblingElement("WordsStyle")) {
      int id = ParseDecimal(w->Attribute("styleID"));
      if (id != -1) ReadStyle(id, w, set);
    }
  }
  const TiXmlElement* globals = root->FirstChildElement("GlobalStyles");
  if (!globals) return;
  for (const TiXmlElement* w = globals->FirstChildElement("WidgetStyle"); w && !globalStyles.IsFull();
       w = w->NextSiblingElement("WidgetStyle")) {
    int id = ParseDecimal(w->Attribute("styleID"));
    if (id != -1) ReadStyle(id, w, globalStyles);
  }
}

void ReadUserParameters(const TiXmlDocument& doc, RecentFileList& recent, FindHistorySettings& find,
                        std::string workspaceFiles[3]) {
  const TiXmlElement* root = Root(doc);
  if (!root) return;
  if (const TiXmlElement* h = root->FirstChildElement("History")) {
    if (const char* v = h->Attribute("nbMaxFile")) {
      int n = LeadingInt(v);
      if (n >= 0 && n <= 50) recent.maximum = n;
    }
    ReadInt(h, "customLength", recent.customLength);
    recent.inSubMenu = IsYes(h, "inSubMenu", recent.inSubMenu);
    for (const TiXmlElement* f = h->FirstChildElement("File"); f && recent.files.size() < 30;
         f = f->NextSiblingElement("File"))
      if (const char* name = f->Attribute("filename")) recent.files.push_back(name);
  }
  if (const TiXmlElement* f = root->FirstChildElement("FindHistory")) {
    find.maxPaths = LeadingInt(f->Attribute("nbMaxFindHistoryPath"));
    ReadNamedList(f, "Path", find.maxPaths, 30, find.paths);
    find.maxFilters = LeadingInt(f->Attribute("nbMaxFindHistoryFilter"));
    ReadNamedList(f, "Filter", find.maxFilters, 20, find.filters);
    find.maxFinds = LeadingInt(f->Attribute("nbMaxFindHistoryFind"));
    ReadNamedList(f, "Find", find.maxFinds, 30, find.finds);
    find.maxReplaces = LeadingInt(f->Attribute("nbMaxFindHistoryReplace"));
    ReadNamedList(f, "Replace", find.maxReplaces, 30, find.replaces);
    find.matchWord = IsYes(f, "matchWord", find.matchWord);
    find.matchCase = IsYes(f, "matchCase", find.matchCase);
    find.wrap = IsYes(f, "wrap", find.wrap);
    find.directionDown = IsYes(f, "directionDown", find.directionDown);
    find.fifRecuisive = IsYes(f, "fifRecuisive", find.fifRecuisive);
    find.fifInHiddenFolder = IsYes(f, "fifInHiddenFolder", find.fifInHiddenFolder);
    find.dlgAlwaysVisible = IsYes(f, "dlgAlwaysVisible", find.dlgAlwaysVisible);
    find.fifFilterFollowsDoc = IsYes(f, "fifFilterFollowsDoc", find.fifFilterFollowsDoc);
    find.fifFolderFollowsDoc = IsYes(f, "fifFolderFollowsDoc", find.fifFolderFollowsDoc);
    ReadInt(f, "searchMode", find.searchMode);
    ReadInt(f, "transparencyMode", find.transparencyMode);
    find.transparency = LeadingInt(f->Attribute("transparency"));
    if (find.transparency < 1 || find.transparency > 200) find.transparency = 150;
    find.dotMatchesNewline = IsYes(f, "dotMatchesNewline", find.dotMatchesNewline);
  }
  if (const TiXmlElement* panels = root->FirstChildElement("ProjectPanels")) {
    for (const TiXmlElement* p = panels->FirstChildElement("ProjectPanel"); p;
         p = p->NextSiblingElement("ProjectPanel")) {
      const char* id = p->Attribute("id");
      const char* file = p->Attribute("workSpaceFile");
      if (!id || !file) continue;
      int n = ParseDecimal(id);
      if (n >= 0 && n <= 2) workspaceFiles[n] = file;
    }
  }
}

void ReadSession(const TiXmlDocument& doc, EditorSession& session) {
  const TiXmlElement* root = Root(doc);
  const TiXmlElement* s = root ? root->FirstChildElement("Session") : nullptr;
  if (!s) return;
  ReadInt(s, "activeView", session.activeView);
  if (const TiXmlElement* main = s->FirstChildElement("mainView")) {
    ReadInt(main, "activeIndex", session.mainActiveIndex);
    ReadSessionFiles(main, session.mainFiles);
  }
  const TiXmlElement* sub = s->FirstChildElement("subView");
  if (!sub) return;
  ReadInt(sub, "activeIndex", session.subActiveIndex);
  ReadSessionFiles(sub, session.subFiles);
}

void ReadBlacklist(const TiXmlDocument& doc, std::vector<std::string>& blacklist) {
  const TiXmlElement* root = Root(doc);
  const TiXmlElement* list = root ? root->FirstChildElement("PluginBlackList") : nullptr;
  if (!list) return;
  for (const TiXmlElement* p = list->FirstChildElement("Plugin"); p; p = p->NextSiblingElement("Plugin"))
    if (const char* name = p->Attribute("name")) blacklist.push_back(name);
}
