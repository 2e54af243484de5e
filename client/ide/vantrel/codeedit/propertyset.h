#pragma once
// PropertySet: narrow key/value settings with "$(name)" references between values. The
// editor's completion switches and keyword templates read the process-wide
// EditorPropertySet, which nothing in the IDE fills: every switch reads as off.
#include <map>
#include <string>
#include <vector>

class PropertySet {
 public:
  std::string Get(const std::string& key) const;
  bool Exists(const std::string& key) const { return m_properties.count(key) != 0; }
  void Set(const std::string& key, const std::string& value) { m_properties[key] = value; }
  void SetInt(const std::string& key, int value) { Set(key, std::to_string(value)); }
  void Clear() { m_properties.clear(); }
  // The value with every reference replaced, innermost first; a missing or cyclic name gives
  // the empty text; at most 100 substitutions per request.
  std::string GetExpanded(const std::string& key) const;
  // The expanded value as a number (IsNumber), else the default.
  int GetInt(const std::string& key, int defaultValue = 0) const;

  // Reads "key = value" lines (quoted values over several lines, backslash continuations,
  // comments and empty lines kept in the layout); values accumulate over files. False when
  // the file cannot be opened.
  bool ReadFile(const std::string& path);
  // Writes the layout last read with the current values (long values wrapped at 80
  // characters); the old file is replaced only once the new one is whole.
  bool WriteFile(const std::string& path) const;
  bool Save() const { return !m_fileName.empty() && WriteFile(m_fileName); }

 private:
  std::string Expand(std::string value, std::map<std::string, bool> visited, int& budget) const;

  std::map<std::string, std::string> m_properties;
  std::vector<std::string> m_lines;  // type code "0" plain, "1" quoted, "2" empty, "3" comment
  std::string m_fileName;
};

extern PropertySet EditorPropertySet;

// "fore:#FF0000, back:#000000, bold" into key/value pairs; returns their number.
int ParseStyleList(const std::string& text, std::map<std::string, std::string>& map);
