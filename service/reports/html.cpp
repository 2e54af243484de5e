#include "service/reports/html.h"

#include <regex>

std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string SafeLink(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return std::string();
  static const std::regex kStoredFile(R"(^https?://(127\.0\.0\.1|localhost)(:[0-9]+)?(/files/[^/?#]+)$)");
  std::smatch m;
  if (std::regex_match(url, m, kStoredFile)) return HtmlEscape(".." + m[3].str());
  return HtmlEscape(url);
}
