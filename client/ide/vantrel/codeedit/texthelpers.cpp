#include "client/ide/vantrel/codeedit/texthelpers.h"

#include <cctype>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Matches(char c, char ch) { return ch ? c == ch : IsBlank(c); }
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}
}  // namespace

std::string TrimLeft(const std::string& text, char ch) {
  size_t i = 0;
  while (i < text.size() && Matches(text[i], ch)) ++i;
  return text.substr(i);
}

std::string TrimRight(const std::string& text, char ch) {
  size_t n = text.size();
  while (n > 0 && Matches(text[n - 1], ch)) --n;
  return text.substr(0, n);
}

std::string Trim(const std::string& text, char ch) { return TrimLeft(TrimRight(text, ch), ch); }

int Split(std::vector<std::string>& fields, const std::string& text, char ch) {
  fields.clear();
  std::string field;
  for (char c : text) {
    if (Matches(c, ch)) {
      if (ch || !field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return static_cast<int>(fields.size());
}

int SplitByString(std::vector<std::string>& fields, const std::string& text, const std::string& separator) {
  fields.clear();
  if (separator.empty()) {
    fields.push_back(text);
    return 1;
  }
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
    fields.push_back(text.substr(from, at - from));
  if (from < text.size()) fields.push_back(text.substr(from));
  return static_cast<int>(fields.size());
}

std::string JoinWithString(const std::vector<std::string>& fields, const std::string& separator) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) text += separator;
    text += fields[i];
  }
  return text;
}

std::string WrapText(const std::string& text, const std::string& continuation, size_t width) {
  std::vector<std::string> parts;
  size_t position = 0;
  while (width > 0 && position + width < text.size()) {
    std::string chunk = text.substr(position, width);
    size_t cut = chunk.find_last_of(" \t");
    size_t length = cut == std::string::npos ? width : cut + 1;
    parts.push_back(text.substr(position, length));
    position += length;
  }
  if (position < text.size()) parts.push_back(text.substr(position));
  return JoinWithString(parts, continuation + "\n");
}

std::string SwapCase(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::islower(u))
      c = static_cast<char>(std::toupper(u));
    else if (std::isupper(u))
      c = static_cast<char>(std::tolower(u));
  }
  return out;
}

std::string Capitalize(const std::string& text) {
  std::string out = text;
  bool inWord = false;
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '_') {
      c = static_cast<char>(inWord ? std::tolower(u) : std::toupper(u));
      inWord = true;
    } else {
      inWord = false;
    }
  }
  return out;
}

bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
  bool point = false;
  for (size_t j = i; j < text.size(); ++j) {
    if (text[j] == '.') {
      if (point) return false;
      point = true;
    } else if (!std::isdigit(static_cast<unsigned char>(text[j]))) {
      return false;
    }
  }
  return text.substr(i) != ".";
}

int ParseColour(const std::string& text) {
  std::string digits = text;
  if (!digits.empty() && digits[0] == '#')
    digits.erase(0, 1);
  else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    digits.erase(0, 2);
  if (digits.size() > 6) digits.resize(6);
  while (digits.size() < 6) digits.insert(digits.begin(), '0');
  auto pair = [&](size_t at) { return HexDigitValue(digits[at]) * 16 + HexDigitValue(digits[at + 1]); };
  return pair(0) + 256 * pair(2) + 65536 * pair(4);
}
