#include "client/ide/vantrel/codeedit/xmlnesting.h"

namespace {

// The position after `end` found from `from`, or the end of the text.
size_t After(std::string_view bytes, size_t from, std::string_view end) {
  size_t at = bytes.find(end, from);
  return at == std::string_view::npos ? bytes.size() : at + end.size();
}

// The position after the '>' closing a tag opened before `from`, quotes respected; sets
// *selfClosing when the tag ends with "/>".
size_t AfterTag(std::string_view bytes, size_t from, bool* selfClosing) {
  char quote = 0;
  for (size_t i = from; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      *selfClosing = i > from && bytes[i - 1] == '/';
      return i + 1;
    }
  }
  *selfClosing = false;
  return bytes.size();
}

bool StartsAt(std::string_view bytes, size_t at, std::string_view prefix) {
  return bytes.substr(at, prefix.size()) == prefix;
}

}  // namespace

bool XmlNestingWithin(std::string_view bytes, int maxDepth) {
  int depth = 0;
  size_t i = 0;
  while ((i = bytes.find('<', i)) != std::string_view::npos) {
    if (StartsAt(bytes, i, "<!--")) {
      i = After(bytes, i + 4, "-->");
    } else if (StartsAt(bytes, i, "<![CDATA[")) {
      i = After(bytes, i + 9, "]]>");
    } else if (StartsAt(bytes, i, "<?")) {
      i = After(bytes, i + 2, "?>");
    } else if (StartsAt(bytes, i, "<!") || StartsAt(bytes, i, "</")) {
      if (bytes[i + 1] == '/' && depth > 0) --depth;
      i = After(bytes, i + 2, ">");
    } else {
      bool selfClosing = false;
      i = AfterTag(bytes, i + 1, &selfClosing);
      if (!selfClosing && ++depth > maxDepth) return false;
    }
  }
  return true;
}
