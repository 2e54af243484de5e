#include "client/ide/vantrel/codeedit/propertyset.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "client/ide/vantrel/codeedit/texthelpers.h"
#include "platform/base/file_replace.h"

PropertySet EditorPropertySet;

std::string PropertySet::Get(const std::string& key) const {
  auto it = m_properties.find(key);
  return it == m_properties.end() ? std::string() : it->second;
}

std::string PropertySet::Expand(std::string value, std::map<std::string, bool> visited, int& budget) const {
  size_t open = value.find("$(");
  while (open != std::string::npos && budget > 0) {
    size_t close = value.find(')', open);
    if (close == std::string::npos) break;
    size_t inner = value.rfind("$(", close);  // the innermost reference first
    if (inner != std::string::npos && inner > open) open = inner;
    std::string name = value.substr(open + 2, close - open - 2);
    --budget;
    std::string replacement;
    if (!visited.count(name)) {
      auto next = visited;
      next[name] = true;
      replacement = Expand(Get(name), next, budget);
    }
    value.replace(open, close - open + 1, replacement);
    open = value.find("$(");
  }
  return value;
}

std::string PropertySet::GetExpanded(const std::string& key) const {
  int budget = 100;
  return Expand(Get(key), {{key, true}}, budget);
}

int PropertySet::GetInt(const std::string& key, int defaultValue) const {
  std::string value = GetExpanded(key);
  if (value.empty() || !IsNumber(value)) return defaultValue;
  return std::atoi(value.c_str());
}

int ParseStyleList(const std::string& text, std::map<std::string, std::string>& map) {
  map.clear();
  std::vector<std::string> items;
  SplitByString(items, text, ",");
  for (const std::string& raw : items) {
    std::string item = Trim(raw);
    if (item.empty()) continue;
    size_t colon = item.find(':');
    if (colon == std::string::npos) {
      map[item] = std::string();
      continue;
    }
    std::string key = Trim(item.substr(0, colon));
    if (key.empty()) continue;
    map[key] = Trim(item.substr(colon + 1));
  }
  return static_cast<int>(map.size());
}

namespace {
bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }
}  // namespace

bool PropertySet::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  m_lines.clear();
  std::string raw;
  auto next = [&](std::string& line) {
    if (!std::getline(in, line)) return false;
    if (EndsWith(line, '\r')) line.pop_back();
    return true;
  };
  while (next(raw)) {
    std::string line = TrimLeft(raw);
    if (line.empty()) {
      m_lines.push_back("2");
      continue;
    }
    if (line[0] == '#') {
      m_lines.push_back("3" + Trim(line));
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = TrimRight(line.substr(0, eq));
    std::string value = TrimLeft(line.substr(eq + 1));
    if (value.empty()) {
      if (!key.empty()) {
        m_lines.push_back("0" + key);
        m_properties[key] = std::string();
      }
    } else if (value[0] == '"') {
      std::string gathered = Trim(value);
      bool closed = gathered.size() > 1 && EndsWith(gathered, '"');
      while (!closed && next(raw)) {
        gathered += "\n" + raw;
        closed = EndsWith(Trim(raw), '"');
      }
      if (!closed) break;  // end of file first: the value is dropped
      gathered = Trim(gathered);
      if (!key.empty()) {
        m_lines.push_back("1" + key);
        m_properties[key] = gathered.substr(1, gathered.size() - 2);
      }
    } else if (EndsWith(value, '\\')) {
      value.pop_back();
      bool ended = false;
      while (next(raw)) {
        std::string part = Trim(raw);
        if (!part.empty() && EndsWith(part, '\\')) {
          part.pop_back();
          value += part;
          continue;
        }
        value += part;
        ended = true;
        break;
      }
      if (!ended) break;
      if (!key.empty()) {
        m_lines.push_back("0" + key);
        m_properties[key] = value;
      }
    } else if (!key.empty()) {
      m_lines.push_back("0" + key);
      m_properties[key] = value;
    }
  }
  m_fileName = path;
  return true;
}

bool PropertySet::WriteFile(const std::string& path) const {
  std::string out;
  for (const std::string& entry : m_lines) {
    const std::string text = entry.substr(1);
    switch (entry[0]) {
      case '0': out += WrapText(text + " = " + Get(text), "\\", 80) + "\n"; break;
      case '1': out += text + " = \"" + Get(text) + "\"\n"; break;
      case '2': out += "\n"; break;
      default: out += text + "\n"; break;
    }
  }
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR))
    ::chmod(path.c_str(), st.st_mode | S_IWUSR);  // a read-only file is made writable first
  return WriteFileReplacing(path, out) != FALSE;
}
