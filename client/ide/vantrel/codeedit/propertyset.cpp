#include "client/ide/vantrel/codeedit/propertyset.h"

#include <cstdlib>
#include <vector>

#include "client/ide/vantrel/codeedit/texthelpers.h"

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
