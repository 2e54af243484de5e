#include "platform/ui/rcscript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "platform/base/wide.h"

namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

struct Line {
  int number = 0;
  std::vector<Token> tokens;
  std::string raw;
};

// Splits a line into words and quoted texts. FALSE on an unterminated quote or a bad escape.
BOOL Tokenize(const std::string& raw, std::vector<Token>* out, std::string* error) {
  size_t i = 0;
  while (i < raw.size()) {
    char c = raw[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < raw.size()) {
        char d = raw[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d != '\\') {
          t.text += d;
          continue;
        }
        if (i >= raw.size()) break;
        char e = raw[i++];
        switch (e) {
          case '"': t.text += '"'; break;
          case '\\': t.text += '\\'; break;
          case 'n': t.text += '\n'; break;
          case 'r': t.text += '\r'; break;
          case 't': t.text += '\t'; break;
          default: *error = std::string("unknown escape \\") + e; return FALSE;
        }
      }
      if (!closed) {
        *error = "unterminated text";
        return FALSE;
      }
    } else {
      while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r' && raw[i] != '"') t.text += raw[i++];
    }
    out->push_back(std::move(t));
  }
  return TRUE;
}

BOOL SplitLines(const std::string& text, int firstNumber, std::vector<Line>* out, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int number = firstNumber - 1;
  while (std::getline(in, raw)) {
    ++number;
    Line line;
    line.number = number;
    line.raw = raw;
    std::string why;
    if (!Tokenize(raw, &line.tokens, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return FALSE;
    }
    if (line.tokens.empty() || (!line.tokens[0].quoted && line.tokens[0].text[0] == '#')) continue;
    out->push_back(std::move(line));
  }
  return TRUE;
}

std::string At(const Line& line, const std::string& what) {
  return "line " + std::to_string(line.number) + ": " + what;
}

BOOL ToInt(const Token& t, int* out) {
  if (t.quoted || t.text.empty()) return FALSE;
  char* end = nullptr;
  long v = std::strtol(t.text.c_str(), &end, 0);
  if (*end != '\0' || v < -2147483647L || v > 2147483647L) return FALSE;
  *out = static_cast<int>(v);
  return TRUE;
}

// A resource id: 1 to 65535, as the system's resource ids are.
// A resource name: a letter or underscore, then letters, digits and underscores.
bool IsResourceName(const Token& t) {
  if (t.quoted || t.text.empty() || std::isdigit(static_cast<unsigned char>(t.text[0]))) return false;
  for (char c : t.text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

BOOL ToId(const Token& t, UINT* out) {
  int v = 0;
  if (!ToInt(t, &v) || v < 1 || v > 65535) return FALSE;
  *out = static_cast<UINT>(v);
  return TRUE;
}

const std::set<std::string>& DialogStyles() {
  static const std::set<std::string> s = {"popup",      "child",       "caption",     "sysmenu",
                                          "modalframe", "resizable",   "maximizebox", "minimizebox",
                                          "border",     "transparent", "visible"};
  return s;
}

const std::set<std::string>& ControlKinds() {
  static const std::set<std::string> s = {
#define VL_CONTROL_KIND(kind, windowClass) #kind,
#include "platform/ui/controlkinds.def"
#undef VL_CONTROL_KIND
  };
  return s;
}

const std::set<std::string>& ControlFlags() {
  static const std::set<std::string> s = {
      "default",  "center",     "right",       "multiline",  "readonly",   "number",    "password",
      "vscroll",  "hscroll",    "autohscroll", "group",      "tabstop",    "disabled",  "hidden",
      "report",   "noheader",   "ownerdraw",   "extended",   "sort",       "dropdown",  "dropdownlist",
      "border",   "bitmap",     "notify",      "sunken",     "wantreturn", "singlesel", "showselalways",
      "haslines", "hasbuttons", "linesatroot", "auto3state", "flat"};
  return s;
}

// Collects the lines of one block: the header, the body and its "end". Nested
// pop-ups of menus have their own "end"s.
BOOL TakeBlock(const std::vector<Line>& lines, size_t* i, bool nests, std::vector<const Line*>* body,
               std::string* error) {
  const Line& header = lines[*i];
  int depth = 1;
  for (size_t j = *i + 1; j < lines.size(); ++j) {
    const Token& first = lines[j].tokens[0];
    if (!first.quoted && first.text == "end") {
      if (--depth == 0) {
        *i = j;
        return TRUE;
      }
    } else if (nests && !first.quoted && first.text == "popup") {
      ++depth;
    }
    body->push_back(&lines[j]);
  }
  *error = At(header, "block without \"end\"");
  return FALSE;
}

std::string BlockText(const std::vector<Line>& lines, size_t from, size_t to) {
  std::string text;
  for (size_t k = from; k <= to; ++k) text += lines[k].raw + "\n";
  return text;
}

BOOL ParseControl(const Line& line, DialogControlTemplate* c, std::string* error) {
  const auto& t = line.tokens;
  c->kind = t[0].text;
  if (t[0].quoted || !ControlKinds().count(c->kind)) {
    *error = At(line, "unknown control kind \"" + t[0].text + "\"");
    return FALSE;
  }
  size_t k = 1;
  if (k >= t.size() || !ToInt(t[k], &c->id) || c->id < -1 || c->id > 65535) {
    *error = At(line, "control id expected");
    return FALSE;
  }
  ++k;
  if (k < t.size() && t[k].quoted) c->text = Utf8ToWide(t[k++].text);
  int* geometry[] = {&c->x, &c->y, &c->cx, &c->cy};
  for (int* g : geometry) {
    if (k >= t.size() || !ToInt(t[k], g)) {
      *error = At(line, "x y width height expected");
      return FALSE;
    }
    ++k;
  }
  for (; k < t.size(); ++k) {
    const std::string& f = t[k].text;
    if (!t[k].quoted && f.rfind("class=", 0) == 0 && f.size() > 6) {
      c->windowClass = f.substr(6);
    } else if (!t[k].quoted && f.rfind("image=", 0) == 0) {
      UINT id = 0;
      if (!ToId(Token{f.substr(6), false}, &id)) {
        *error = At(line, "bad image id");
        return FALSE;
      }
      c->imageId = static_cast<int>(id);
    } else if (!t[k].quoted && ControlFlags().count(f)) {
      c->flags.push_back(f);
    } else {
      *error = At(line, "unknown control flag \"" + f + "\"");
      return FALSE;
    }
  }
  if (c->kind == "custom" && c->windowClass.empty()) {
    *error = At(line, "a custom control needs class=<window class>");
    return FALSE;
  }
  if (c->cx < 0 || c->cy < 0) {
    *error = At(line, "negative size");
    return FALSE;
  }
  return TRUE;
}

BOOL ParseDialogLines(const Line& header, const std::vector<const Line*>& body, DialogTemplate* d, std::string* error) {
  const auto& h = header.tokens;
  if (h.size() != 4 || !ToId(h[1], &d->id) || !ToInt(h[2], &d->cx) || !ToInt(h[3], &d->cy) || d->cx <= 0 ||
      d->cy <= 0) {
    *error = At(header, "dialog <id> <width> <height> expected");
    return FALSE;
  }
  std::set<int> ids;
  for (const Line* line : body) {
    const auto& t = line->tokens;
    const std::string& word = t[0].text;
    if (word == "caption") {
      if (t.size() != 2 || !t[1].quoted) {
        *error = At(*line, "caption \"text\" expected");
        return FALSE;
      }
      d->caption = Utf8ToWide(t[1].text);
    } else if (word == "style") {
      for (size_t k = 1; k < t.size(); ++k) {
        if (t[k].quoted || !DialogStyles().count(t[k].text)) {
          *error = At(*line, "unknown dialog style \"" + t[k].text + "\"");
          return FALSE;
        }
        d->styles.push_back(t[k].text);
      }
    } else if (word == "font") {
      if (t.size() < 3 || !t[1].quoted || !ToInt(t[2], &d->pointSize) || d->pointSize <= 0) {
        *error = At(*line, "font \"face\" <points> expected");
        return FALSE;
      }
      d->fontFace = Utf8ToWide(t[1].text);
      for (size_t k = 3; k < t.size(); ++k) {
        const std::string& f = t[k].text;
        if (f == "italic") {
          d->italic = true;
        } else if (f == "bold") {
          d->weight = 700;
        } else if (f.rfind("weight=", 0) == 0 && ToInt(Token{f.substr(7), false}, &d->weight)) {
        } else if (f.rfind("charset=", 0) == 0 && ToInt(Token{f.substr(8), false}, &d->charset)) {
        } else {
          *error = At(*line, "unknown font option \"" + f + "\"");
          return FALSE;
        }
      }
    } else {
      DialogControlTemplate c;
      if (!ParseControl(*line, &c, error)) return FALSE;
      if (c.id != -1 && !ids.insert(c.id).second) {
        *error = At(*line, "control id " + std::to_string(c.id) + " used twice");
        return FALSE;
      }
      d->controls.push_back(std::move(c));
    }
  }
  return TRUE;
}

BOOL ParseMenuItems(const std::vector<const Line*>& body, size_t* i, std::vector<MenuItemTemplate>* items,
                    std::string* error) {
  while (*i < body.size()) {
    const Line& line = *body[*i];
    const auto& t = line.tokens;
    const std::string& word = t[0].text;
    MenuItemTemplate item;
    if (word == "end") {
      return TRUE;
    } else if (word == "separator" && t.size() == 1) {
      item.separator = true;
    } else if (word == "item") {
      if (t.size() != 3 || !ToInt(t[1], &item.id) || item.id < 0 || item.id > 65535 || !t[2].quoted) {
        *error = At(line, "item <command id> \"text\" expected");
        return FALSE;
      }
      item.text = Utf8ToWide(t[2].text);
    } else if (word == "popup") {
      if (t.size() != 2 || !t[1].quoted) {
        *error = At(line, "popup \"text\" expected");
        return FALSE;
      }
      item.popup = true;
      item.text = Utf8ToWide(t[1].text);
      ++*i;
      if (!ParseMenuItems(body, i, &item.items, error)) return FALSE;
      if (*i >= body.size()) {
        *error = At(line, "pop-up without \"end\"");
        return FALSE;
      }
    } else {
      *error = At(line, "item, popup, separator or end expected");
      return FALSE;
    }
    items->push_back(std::move(item));
    ++*i;
  }
  return TRUE;
}

const std::map<std::string, WORD>& KeyNames() {
  static const std::map<std::string, WORD> m = [] {
    std::map<std::string, WORD> k = {
        {"Back", VK_BACK},  {"Backspace", VK_BACK}, {"Tab", VK_TAB},     {"Enter", VK_RETURN},  {"Return", VK_RETURN},
        {"Esc", VK_ESCAPE}, {"Escape", VK_ESCAPE},  {"Space", VK_SPACE}, {"PgUp", VK_PRIOR},    {"PgDn", VK_NEXT},
        {"End", VK_END},    {"Home", VK_HOME},      {"Left", VK_LEFT},   {"Up", VK_UP},         {"Right", VK_RIGHT},
        {"Down", VK_DOWN},  {"Insert", VK_INSERT},  {"Ins", VK_INSERT},  {"Delete", VK_DELETE}, {"Del", VK_DELETE}};
    for (int n = 1; n <= 24; ++n) k["F" + std::to_string(n)] = static_cast<WORD>(VK_F1 + n - 1);
    for (char c = 'A'; c <= 'Z'; ++c) k[std::string(1, c)] = static_cast<WORD>(c);
    for (char c = '0'; c <= '9'; ++c) k[std::string(1, c)] = static_cast<WORD>(c);
    return k;
  }();
  return m;
}

BOOL ParseKeySpec(const std::string& spec, AcceleratorEntry* e) {
  std::string rest = spec;
  for (;;) {
    size_t plus = rest.find('+');
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (mod == "Ctrl")
      e->ctrl = true;
    else if (mod == "Shift")
      e->shift = true;
    else if (mod == "Alt")
      e->alt = true;
    else
      return FALSE;
    rest = rest.substr(plus + 1);
  }
  auto it = KeyNames().find(rest);
  if (it == KeyNames().end()) return FALSE;
  e->key = it->second;
  return TRUE;
}

// Re-splits a block's text and hands its header and body lines to `fn`.
template <typename Fn>
BOOL WithBlock(const std::string& block, const char* keyword, std::string* error, Fn fn) {
  std::vector<Line> lines;
  if (!SplitLines(block, 1, &lines, error)) return FALSE;
  if (lines.empty() || lines[0].tokens[0].quoted || lines[0].tokens[0].text != keyword) {
    *error = std::string("not a ") + keyword + " block";
    return FALSE;
  }
  size_t i = 0;
  std::vector<const Line*> body;
  if (!TakeBlock(lines, &i, std::string(keyword) == "menu", &body, error)) return FALSE;
  if (i + 1 != lines.size()) {
    *error = At(lines[i + 1], "text after the block's end");
    return FALSE;
  }
  return fn(lines[0], body);
}

std::string JoinPath(const std::string& folder, const std::string& path) {
  if (path.empty() || path[0] == '/' || folder.empty()) return path;
  return folder + "/" + path;
}

const std::map<std::string, WORD>& BinaryKinds() {
  static const std::map<std::string, WORD> m = {
      {"bitmap", RT_BITMAP}, {"icon", RT_GROUP_ICON}, {"cursor", RT_CURSOR},     {"gif", RT_GIF},
      {"png", RT_PNG},       {"html", RT_HTML},       {"textfile", RT_TEXTFILE}, {"registry", RT_REGISTRY}};
  return m;
}

}  // namespace

bool DialogControlTemplate::Has(const char* flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool DialogTemplate::Has(const char* style) const {
  return std::find(styles.begin(), styles.end(), style) != styles.end();
}

const DialogControlTemplate* DialogTemplate::Control(int controlId) const {
  for (const auto& c : controls)
    if (c.id == controlId) return &c;
  return nullptr;
}

const ResourceScriptEntry* ResourceScript::Find(WORD kind, UINT id) const {
  for (const auto& e : entries)
    if (e.kind == kind && e.id == id) return &e;
  return nullptr;
}

std::string ResourceIdText(const ResourceScriptEntry& e) { return e.name.empty() ? std::to_string(e.id) : e.name; }

const char* ResourceKindName(WORD kind) {
  switch (kind) {
    case RT_CURSOR: return "cursor";
    case RT_BITMAP: return "bitmap";
    case RT_MENU: return "menu";
    case RT_DIALOG: return "dialog";
    case RT_STRING: return "string";
    case RT_ACCELERATOR: return "accelerators";
    case RT_GROUP_ICON: return "icon";
    case RT_HTML: return "html";
    case RT_TOOLBAR: return "toolbar";
    case RT_GIF: return "gif";
    case RT_PNG: return "png";
    case RT_TEXTFILE: return "textfile";
    case RT_REGISTRY: return "registry";
    case RT_VERSION: return "version";
  }
  return "unknown";
}

BOOL ParseDialogTemplate(const std::string& block, DialogTemplate* out, std::string* error) {
  DialogTemplate d;
  if (!WithBlock(block, "dialog", error, [&](const Line& h, const std::vector<const Line*>& body) {
        return ParseDialogLines(h, body, &d, error);
      }))
    return FALSE;
  *out = std::move(d);
  return TRUE;
}

BOOL ParseMenuTemplate(const std::string& block, MenuTemplate* out, std::string* error) {
  MenuTemplate m;
  if (!WithBlock(block, "menu", error, [&](const Line& h, const std::vector<const Line*>& body) {
        if (h.tokens.size() != 2 || !ToId(h.tokens[1], &m.id)) {
          *error = At(h, "menu <id> expected");
          return FALSE;
        }
        size_t i = 0;
        if (!ParseMenuItems(body, &i, &m.items, error)) return FALSE;
        if (i != body.size()) {
          *error = At(*body[i], "unbalanced \"end\"");
          return FALSE;
        }
        return TRUE;
      }))
    return FALSE;
  *out = std::move(m);
  return TRUE;
}

BOOL ParseAcceleratorTemplate(const std::string& block, AcceleratorTemplate* out, std::string* error) {
  AcceleratorTemplate a;
  if (!WithBlock(block, "accelerators", error, [&](const Line& h, const std::vector<const Line*>& body) {
        if (h.tokens.size() != 2 || !ToId(h.tokens[1], &a.id)) {
          *error = At(h, "accelerators <id> expected");
          return FALSE;
        }
        for (const Line* line : body) {
          AcceleratorEntry e;
          if (line->tokens.size() != 2 || line->tokens[0].quoted || !ParseKeySpec(line->tokens[0].text, &e) ||
              !ToInt(line->tokens[1], &e.command) || e.command < 0 || e.command > 65535) {
            *error = At(*line, "<key such as Ctrl+Shift+F5> <command id> expected");
            return FALSE;
          }
          a.entries.push_back(e);
        }
        return TRUE;
      }))
    return FALSE;
  *out = std::move(a);
  return TRUE;
}

BOOL ParseToolbarTemplate(const std::string& block, ToolbarTemplate* out, std::string* error) {
  ToolbarTemplate tb;
  if (!WithBlock(block, "toolbar", error, [&](const Line& h, const std::vector<const Line*>& body) {
        if (h.tokens.size() != 4 || !ToId(h.tokens[1], &tb.id) || !ToInt(h.tokens[2], &tb.buttonWidth) ||
            !ToInt(h.tokens[3], &tb.buttonHeight) || tb.buttonWidth <= 0 || tb.buttonHeight <= 0) {
          *error = At(h, "toolbar <id> <button width> <button height> expected");
          return FALSE;
        }
        for (const Line* line : body) {
          for (const Token& t : line->tokens) {
            int id = 0;
            if (!ToInt(t, &id) || id < 0 || id > 65535) {
              *error = At(*line, "command id or 0 expected");
              return FALSE;
            }
            tb.buttons.push_back(id);
          }
        }
        return TRUE;
      }))
    return FALSE;
  *out = std::move(tb);
  return TRUE;
}

namespace {

// "1.0.0.1": four parts of 0 to 65535.
BOOL ToVersion(const Token& t, WORD out[4]) {
  if (t.quoted) return FALSE;
  std::istringstream in(t.text);
  std::string part;
  int n = 0;
  while (std::getline(in, part, '.')) {
    int v = 0;
    if (n == 4 || !ToInt(Token{part, false}, &v) || v < 0 || v > 65535) return FALSE;
    out[n++] = static_cast<WORD>(v);
  }
  return n == 4;
}

}  // namespace

std::wstring VersionTemplate::Value(const char* name) const {
  for (const auto& v : values)
    if (v.first == name) return v.second;
  return std::wstring();
}

BOOL ParseVersionTemplate(const std::string& block, VersionTemplate* out, std::string* error) {
  VersionTemplate v;
  if (!WithBlock(block, "version", error, [&](const Line& h, const std::vector<const Line*>& body) {
        if (h.tokens.size() != 2 || !ToId(h.tokens[1], &v.id)) {
          *error = At(h, "version <id> expected");
          return FALSE;
        }
        for (const Line* line : body) {
          const auto& t = line->tokens;
          const std::string& word = t[0].quoted ? std::string() : t[0].text;
          if ((word == "fileversion" || word == "productversion") && t.size() == 2 &&
              ToVersion(t[1], word == "fileversion" ? v.fileVersion : v.productVersion))
            continue;
          if (word == "value" && t.size() == 3 && t[1].quoted && !t[1].text.empty() && t[2].quoted) {
            for (const auto& existing : v.values)
              if (existing.first == t[1].text) {
                *error = At(*line, "value \"" + t[1].text + "\" given twice");
                return FALSE;
              }
            v.values.emplace_back(t[1].text, Utf8ToWide(t[2].text));
            continue;
          }
          *error = At(*line, "fileversion a.b.c.d, productversion a.b.c.d or value \"name\" \"text\" expected");
          return FALSE;
        }
        return TRUE;
      }))
    return FALSE;
  *out = std::move(v);
  return TRUE;
}

BOOL ParseResourceScript(const std::string& text, const std::string& baseFolder, ResourceScript* out,
                         std::string* error) {
  std::vector<Line> lines;
  if (!SplitLines(text, 1, &lines, error)) return FALSE;
  ResourceScript script;
  auto add = [&](ResourceScriptEntry e, const Line& line) {
    if (script.Find(e.kind, e.id)) {
      *error = At(line, std::string(ResourceKindName(e.kind)) + " " + ResourceIdText(e) + " defined twice");
      return FALSE;
    }
    script.entries.push_back(std::move(e));
    return TRUE;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const auto& t = line.tokens;
    const std::string& word = t[0].quoted ? std::string() : t[0].text;
    if (word == "strings") {
      if (t.size() != 1) {
        *error = At(line, "\"strings\" stands alone on its line");
        return FALSE;
      }
      std::vector<const Line*> body;
      if (!TakeBlock(lines, &i, false, &body, error)) return FALSE;
      for (const Line* s : body) {
        ResourceScriptEntry e;
        e.kind = RT_STRING;
        e.line = s->number;
        if (s->tokens.size() != 2 || !ToId(s->tokens[0], &e.id) || !s->tokens[1].quoted) {
          *error = At(*s, "<id> \"text\" expected");
          return FALSE;
        }
        e.payload = s->tokens[1].text;
        if (!add(std::move(e), *s)) return FALSE;
      }
    } else if (word == "dialog" || word == "menu" || word == "accelerators" || word == "toolbar" || word == "version") {
      size_t start = i;
      std::vector<const Line*> body;
      if (!TakeBlock(lines, &i, word == "menu", &body, error)) return FALSE;
      ResourceScriptEntry e;
      e.line = line.number;
      e.payload = BlockText(lines, start, i);
      std::string why;
      BOOL ok = FALSE;
      if (word == "dialog") {
        DialogTemplate d;
        ok = ParseDialogTemplate(e.payload, &d, &why);
        e.kind = RT_DIALOG, e.id = d.id;
      } else if (word == "menu") {
        MenuTemplate m;
        ok = ParseMenuTemplate(e.payload, &m, &why);
        e.kind = RT_MENU, e.id = m.id;
      } else if (word == "accelerators") {
        AcceleratorTemplate a;
        ok = ParseAcceleratorTemplate(e.payload, &a, &why);
        e.kind = RT_ACCELERATOR, e.id = a.id;
      } else if (word == "toolbar") {
        ToolbarTemplate tb;
        ok = ParseToolbarTemplate(e.payload, &tb, &why);
        e.kind = RT_TOOLBAR, e.id = tb.id;
      } else {
        VersionTemplate v;
        ok = ParseVersionTemplate(e.payload, &v, &why);
        e.kind = RT_VERSION, e.id = v.id;
      }
      if (!ok) {
        // Block parsers count lines from the block's header; report script lines.
        std::string prefix = "line ";
        if (why.rfind(prefix, 0) == 0) {
          int inner = std::atoi(why.c_str() + prefix.size());
          why = "line " + std::to_string(line.number + inner - 1) + why.substr(why.find(':'));
        } else {
          why = At(line, why);
        }
        *error = why;
        return FALSE;
      }
      if (!add(std::move(e), line)) return FALSE;
    } else if (BinaryKinds().count(word)) {
      ResourceScriptEntry e;
      e.kind = BinaryKinds().at(word);
      e.line = line.number;
      if (t.size() == 3 && IsResourceName(t[1])) e.name = t[1].text, e.id = ResourceNameId(e.name.c_str());
      if (t.size() != 3 || (e.name.empty() && !ToId(t[1], &e.id)) || !t[2].quoted || t[2].text.empty()) {
        *error = At(line, word + " <id or name> \"file\" expected");
        return FALSE;
      }
      e.filePath = JoinPath(baseFolder, t[2].text);
      if (!add(std::move(e), line)) return FALSE;
    } else {
      *error = At(line, "unknown resource kind \"" + t[0].text + "\"");
      return FALSE;
    }
  }
  *out = std::move(script);
  return TRUE;
}

namespace {

void CollectCommands(const std::vector<MenuItemTemplate>& items, std::string* shape) {
  for (const auto& item : items) {
    if (item.separator)
      *shape += "-,";
    else if (item.popup) {
      *shape += "[";
      CollectCommands(item.items, shape);
      *shape += "],";
    } else {
      *shape += std::to_string(item.id) + ",";
    }
  }
}

// The part of a resource that every language must share, as comparable text.
std::string ContractOf(const ResourceScriptEntry& e) {
  std::string shape, error;
  switch (e.kind) {
    case RT_DIALOG: {
      DialogTemplate d;
      ParseDialogTemplate(e.payload, &d, &error);
      for (const auto& c : d.controls) shape += c.kind + ":" + std::to_string(c.id) + c.windowClass + ",";
      break;
    }
    case RT_MENU: {
      MenuTemplate m;
      ParseMenuTemplate(e.payload, &m, &error);
      CollectCommands(m.items, &shape);
      break;
    }
    case RT_ACCELERATOR: {
      AcceleratorTemplate a;
      ParseAcceleratorTemplate(e.payload, &a, &error);
      for (const auto& x : a.entries)
        shape += std::to_string(x.ctrl) + std::to_string(x.shift) + std::to_string(x.alt) + ":" +
                 std::to_string(x.key) + "=" + std::to_string(x.command) + ",";
      break;
    }
    case RT_TOOLBAR: {
      ToolbarTemplate tb;
      ParseToolbarTemplate(e.payload, &tb, &error);
      for (int b : tb.buttons) shape += std::to_string(b) + ",";
      break;
    }
    case RT_VERSION: {
      VersionTemplate v;
      ParseVersionTemplate(e.payload, &v, &error);
      for (WORD w : v.fileVersion) shape += std::to_string(w) + ".";
      for (WORD w : v.productVersion) shape += std::to_string(w) + ".";
      for (const auto& value : v.values) shape += value.first + ",";
      break;
    }
    default: break;
  }
  return shape;
}

}  // namespace

BOOL CompareResourceContracts(const ResourceScript& a, const std::string& nameA, const ResourceScript& b,
                              const std::string& nameB, std::string* differences) {
  std::string out;
  auto describe = [](const ResourceScriptEntry& e) {
    return std::string(ResourceKindName(e.kind)) + " " + ResourceIdText(e);
  };
  for (const auto& e : a.entries) {
    const ResourceScriptEntry* other = b.Find(e.kind, e.id);
    if (!other) {
      out += describe(e) + " is in " + nameA + " but not in " + nameB + "\n";
    } else if (ContractOf(e) != ContractOf(*other)) {
      out += describe(e) + " differs between " + nameA + " and " + nameB +
             " (control ids, kinds, commands, buttons or versions)\n";
    }
  }
  for (const auto& e : b.entries)
    if (!a.Find(e.kind, e.id)) out += describe(e) + " is in " + nameB + " but not in " + nameA + "\n";
  if (differences) *differences = out;
  return out.empty() ? TRUE : FALSE;
}
