#include "platform/shell/desktop_exec.h"

namespace {

// The escapes of a string value: \s \n \t \r \\. Others keep their backslash, which the
// quoting rule may still use.
std::string UnescapeString(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char next = value[i + 1];
    switch (next) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default:
        out += '\\';
        out += next;
        break;
    }
    ++i;
  }
  return out;
}

std::string EscapeString(std::string_view value) {
  std::string out;
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c; break;
    }
  }
  return out;
}

bool IsQuotedEscape(char c) { return c == '"' || c == '`' || c == '$' || c == '\\'; }

bool IsPlain(const std::string& arg) {
  if (arg.empty()) return false;
  for (unsigned char c : arg) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.' || c == '/' || c == '=' || c == ':' || c == ',' || c == '+' || c == '@' || c >= 0x80;
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool ParseDesktopExec(std::string_view value, DesktopExec& exec) {
  const std::string text = UnescapeString(value);
  exec = DesktopExec();
  std::string arg, lastCode;
  bool inToken = false, quoted = false, inQuotes = false;
  int codes = 0;
  auto endToken = [&]() {
    if (!inToken) return;
    if (arg.empty() && !quoted && codes > 0) {
      exec.trailingFieldCode = lastCode;  // a lone field code: dropped
    } else {
      exec.argv.push_back(arg);
      exec.trailingFieldCode.clear();
    }
    arg.clear();
    inToken = quoted = false;
    codes = 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!inQuotes && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      endToken();
      continue;
    }
    inToken = true;
    if (c == '"') {
      inQuotes = !inQuotes;
      quoted = true;
    } else if (c == '\\' && inQuotes && i + 1 < text.size() && IsQuotedEscape(text[i + 1])) {
      arg += text[++i];
    } else if (c == '%' && i + 1 < text.size()) {
      char code = text[++i];
      if (code == '%') {
        arg += '%';
      } else {
        lastCode = std::string("%") + code;
        ++codes;
      }
    } else {
      arg += c;
    }
  }
  if (inQuotes) return false;
  endToken();
  return !exec.argv.empty() && !exec.argv[0].empty();
}

std::string FormatDesktopExec(const DesktopExec& exec) {
  std::string line;
  for (const std::string& arg : exec.argv) {
    if (!line.empty()) line += ' ';
    if (IsPlain(arg)) {
      line += arg;
      continue;
    }
    line += '"';
    for (char c : arg) {
      if (IsQuotedEscape(c)) line += '\\';
      if (c == '%') line += '%';
      line += c;
    }
    line += '"';
  }
  if (!exec.trailingFieldCode.empty()) line += " " + exec.trailingFieldCode;
  return EscapeString(line);
}
