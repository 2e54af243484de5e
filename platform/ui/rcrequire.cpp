#include "platform/ui/rcrequire.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

namespace {

const std::map<std::string, WORD>& Kinds() {
  static const std::map<std::string, WORD> m = {
      {"dialog", RT_DIALOG},   {"menu", RT_MENU},       {"accelerators", RT_ACCELERATOR},
      {"toolbar", RT_TOOLBAR}, {"version", RT_VERSION}, {"string", RT_STRING},
      {"bitmap", RT_BITMAP},   {"icon", RT_GROUP_ICON}, {"cursor", RT_CURSOR},
      {"gif", RT_GIF},         {"png", RT_PNG},         {"registry", RT_REGISTRY}};
  return m;
}

bool IsPicture(WORD kind) {
  return kind == RT_BITMAP || kind == RT_GIF || kind == RT_PNG || kind == RT_GROUP_ICON || kind == RT_CURSOR;
}

BOOL ToNumber(const std::string& text, long low, long high, long* out) {
  if (text.empty()) return FALSE;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return FALSE;
  *out = v;
  return TRUE;
}

// "992x16"
BOOL ToSize(const std::string& text, long* width, long* height) {
  size_t x = text.find('x');
  return x != std::string::npos && ToNumber(text.substr(0, x), 1, 65535, width) &&
                 ToNumber(text.substr(x + 1), 1, 65535, height)
             ? TRUE
             : FALSE;
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

uint32_t Be32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The pixel size a PNG, BMP or GIF file declares in its header.
BOOL PictureSize(const std::string& b, long* width, long* height) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    *width = Be32(b, 16), *height = Be32(b, 20);
  } else if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
    *width = static_cast<int32_t>(Le(b, 18, 4));
    *height = std::labs(static_cast<int32_t>(Le(b, 22, 4)));
  } else if (b.size() >= 10 && b.compare(0, 4, "GIF8") == 0) {
    *width = Le(b, 6, 2), *height = Le(b, 8, 2);
  } else {
    return FALSE;
  }
  return TRUE;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Bytes(const ResourceScriptEntry& e) { return e.filePath.empty() ? e.payload : FileBytes(e.filePath); }

typedef std::vector<std::pair<long, long>> PictureSizes;

// The sizes of the images an icon or cursor file holds (its directory; 0 stands for 256).
BOOL IconSizes(const std::string& b, PictureSizes* sizes) {
  if (b.size() < 6 || Le(b, 0, 2) != 0 || (Le(b, 2, 2) != 1 && Le(b, 2, 2) != 2)) return FALSE;
  size_t count = Le(b, 4, 2);
  if (count == 0 || b.size() < 6 + 16 * count) return FALSE;
  sizes->clear();
  for (size_t i = 0; i < count; ++i) {
    long w = static_cast<unsigned char>(b[6 + 16 * i]), h = static_cast<unsigned char>(b[7 + 16 * i]);
    sizes->emplace_back(w ? w : 256, h ? h : 256);
  }
  return TRUE;
}

std::string SizesText(PictureSizes sizes) {
  std::string out;
  for (const auto& s : sizes)
    out += (out.empty() ? "" : ",") + std::to_string(s.first) + "x" + std::to_string(s.second);
  return out;
}

struct Requirement {
  WORD kind = 0;
  std::string kindName;
  UINT first = 0, last = 0;
  std::string name;                        // a named resource
  long width = 0, height = 0, bytes = -1;  // pictures, toolbar buttons
  PictureSizes iconSizes;                  // an icon or cursor group: every image's size
  std::vector<int> ids;                    // controls of a dialog, buttons of a toolbar

  std::string IdText(UINT id) const { return name.empty() ? std::to_string(id) : name; }
};

bool IsName(const std::string& word) {
  if (word.empty() || std::isdigit(static_cast<unsigned char>(word[0]))) return false;
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

BOOL ParseRequirement(const std::vector<std::string>& words, Requirement* r, std::string* why) {
  auto kind = Kinds().find(words[0]);
  if (kind == Kinds().end()) {
    *why = "unknown kind \"" + words[0] + "\"";
    return FALSE;
  }
  r->kind = kind->second, r->kindName = words[0];
  long first = 0, last = 0;
  const std::string& id = words.size() > 1 ? words[1] : std::string();
  size_t dash = id.find('-');
  BOOL idOk = FALSE;
  if (IsName(id) && IsPicture(r->kind)) {
    r->name = id;
    first = last = static_cast<long>(ResourceNameId(id.c_str()));
    idOk = TRUE;
  } else if (dash == std::string::npos) {
    idOk = ToNumber(id, 1, 65535, &first);
    last = first;
  } else {
    idOk = ToNumber(id.substr(0, dash), 1, 65535, &first) && ToNumber(id.substr(dash + 1), first, 65535, &last);
  }
  if (!idOk) {
    *why = "id or range expected after \"" + words[0] + "\"";
    return FALSE;
  }
  if (dash != std::string::npos && r->kind != RT_STRING) {
    *why = "ranges are for strings only";
    return FALSE;
  }
  r->first = static_cast<UINT>(first), r->last = static_cast<UINT>(last);
  size_t k = 2;
  if ((r->kind == RT_GROUP_ICON || r->kind == RT_CURSOR) && k < words.size()) {
    // "256x256,128x128,...": the sizes of the group's images.
    std::istringstream list(words[k]);
    for (std::string one; std::getline(list, one, ',');) {
      long w = 0, h = 0;
      if (!ToSize(one, &w, &h)) {
        *why = "sizes WxH[,WxH...] expected";
        return FALSE;
      }
      r->iconSizes.emplace_back(w, h);
    }
    r->width = r->iconSizes.front().first, r->height = r->iconSizes.front().second;
  } else if ((IsPicture(r->kind) || r->kind == RT_TOOLBAR) && k < words.size() &&
             !ToSize(words[k], &r->width, &r->height)) {
    *why = "size WxH expected";
    return FALSE;
  }
  if (IsPicture(r->kind)) {
    if (r->width == 0) {
      *why = "a picture needs its size WxH";
      return FALSE;
    }
    if (++k < words.size() && !ToNumber(words[k++], 1, 0x7fffffffL, &r->bytes)) {
      *why = "byte count expected";
      return FALSE;
    }
  } else if (r->kind == RT_DIALOG || r->kind == RT_TOOLBAR) {
    if (r->kind == RT_TOOLBAR && r->width) ++k;
    for (; k < words.size(); ++k) {
      long v = 0;
      if (!ToNumber(words[k], r->kind == RT_DIALOG ? -1 : 0, 65535, &v)) {
        *why = "control or command id expected, not \"" + words[k] + "\"";
        return FALSE;
      }
      r->ids.push_back(static_cast<int>(v));
    }
  }
  if (k < words.size()) {
    *why = "unexpected \"" + words[k] + "\"";
    return FALSE;
  }
  return TRUE;
}

std::string Check(const Requirement& r, UINT id, const RequiredLibrary& lib, const RequiredLibrary& first) {
  std::string what = lib.name + ": " + r.kindName + " " + r.IdText(id);
  const ResourceScriptEntry* e = lib.script->Find(r.kind, id);
  if (!e) return what + " is missing\n";
  std::string out, error;
  if (r.kind == RT_DIALOG) {
    DialogTemplate d;
    ParseDialogTemplate(e->payload, &d, &error);
    for (int c : r.ids)
      if (!d.Control(c)) out += what + " lacks control " + std::to_string(c) + "\n";
  } else if (r.kind == RT_TOOLBAR) {
    ToolbarTemplate tb;
    ParseToolbarTemplate(e->payload, &tb, &error);
    if (r.width && (tb.buttonWidth != r.width || tb.buttonHeight != r.height))
      out += what + " has " + std::to_string(tb.buttonWidth) + "x" + std::to_string(tb.buttonHeight) + " buttons, " +
             std::to_string(r.width) + "x" + std::to_string(r.height) + " required\n";
    if (!r.ids.empty() && tb.buttons != r.ids) out += what + " lacks the required buttons or orders them otherwise\n";
  } else if (IsPicture(r.kind)) {
    std::string bytes = Bytes(*e);
    long width = 0, height = 0;
    PictureSizes sizes;
    if (!r.iconSizes.empty()) {
      if (!IconSizes(bytes, &sizes))
        out += what + " is no icon or cursor file\n";
      else if (sizes != r.iconSizes)
        out += what + " holds " + SizesText(sizes) + ", " + SizesText(r.iconSizes) + " required\n";
    } else if (!PictureSize(bytes, &width, &height))
      out += what + " is no PNG, BMP or GIF picture\n";
    else if (width != r.width || height != r.height)
      out += what + " is " + std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(r.width) +
             "x" + std::to_string(r.height) + " required\n";
    if (r.bytes >= 0 && static_cast<long>(bytes.size()) != r.bytes)
      out += what + " has " + std::to_string(bytes.size()) + " bytes, " + std::to_string(r.bytes) + " required\n";
  } else if (r.kind == RT_REGISTRY && &lib != &first) {
    const ResourceScriptEntry* theirs = first.script->Find(r.kind, id);
    if (theirs && Bytes(*theirs) != Bytes(*e)) out += what + " differs from " + first.name + "'s\n";
  }
  return out;
}

BOOL ParseRequirements(const std::string& requiredText, std::vector<Requirement>* out, std::string* error) {
  std::istringstream in(requiredText);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::vector<std::string> words;
    std::istringstream line(raw.substr(0, raw.find('#')));
    for (std::string w; line >> w;) words.push_back(w);
    if (words.empty()) continue;
    Requirement r;
    std::string why;
    if (!ParseRequirement(words, &r, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return FALSE;
    }
    out->push_back(std::move(r));
  }
  return TRUE;
}

}  // namespace

BOOL CheckRequiredResources(const std::string& requiredText, const std::vector<RequiredLibrary>& libraries,
                            std::string* gaps, std::string* error) {
  std::vector<Requirement> requirements;
  if (!ParseRequirements(requiredText, &requirements, error)) return FALSE;
  std::string out;
  for (const Requirement& r : requirements)
    for (UINT id = r.first; id <= r.last; ++id)
      for (const auto& lib : libraries) out += Check(r, id, lib, libraries.front());
  *gaps = out;
  return TRUE;
}

BOOL CheckDeclaredResources(const std::string& headerText, const std::string& requiredText,
                            const std::vector<RequiredLibrary>& libraries, std::string* gaps, std::string* error) {
  std::vector<Requirement> requirements;
  if (!ParseRequirements(requiredText, &requirements, error)) return FALSE;
  static const std::regex entry(R"(\b(X)\(\s*(\w+)\s*,\s*(\d+)\s*,\s*(\w+)\s*\)|\b(N)\(\s*(\w+)\s*,\s*(\w+)\s*\))");
  static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
  const std::string code = std::regex_replace(headerText, comments, " ");
  std::string out;
  int declared = 0;
  for (std::sregex_iterator it(code.begin(), code.end(), entry), end; it != end; ++it) {
    const std::smatch& m = *it;
    const bool named = m[5].matched;
    const std::string kindName = named ? m[6].str() : m[2].str(), name = named ? m[7].str() : m[4].str();
    auto kind = Kinds().find(kindName);
    if (kind == Kinds().end()) {
      *error = "unknown kind \"" + kindName + "\" in " + m.str();
      return FALSE;
    }
    long number = 0;
    if (!named && !ToNumber(m[3].str(), 1, 65535, &number)) {
      *error = "id out of range in " + m.str();
      return FALSE;
    }
    ++declared;
    const UINT id = named ? ResourceNameId(name.c_str()) : static_cast<UINT>(number);
    const std::string what = kindName + " " + (named ? name : std::to_string(id) + " (" + name + ")");
    const bool listed = std::any_of(requirements.begin(), requirements.end(), [&](const Requirement& r) {
      return r.kind == kind->second && r.first <= id && id <= r.last;
    });
    if (!listed) out += "required.ids: no " + what + "\n";
    for (const auto& lib : libraries)
      if (!lib.script->Find(kind->second, id)) out += lib.name + ": no " + what + "\n";
  }
  if (declared == 0) {
    *error = "no X(kind, id, name) or N(kind, name) entries";
    return FALSE;
  }
  *gaps = out;
  return TRUE;
}
