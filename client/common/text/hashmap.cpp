#include "client/common/text/hashmap.h"

#include <algorithm>

void CHashMap::Add(const Entry& entry) { m_entries.push_back(entry); }

void CHashMap::SetValue(const std::wstring& key, const std::wstring& value, int match, int pattern) {
  for (Entry& e : m_entries) {
    if (e.key == key) {
      e.value = value;
      e.match = match;
      e.pattern = pattern;
      return;
    }
  }
  m_entries.emplace_back(key, value, match, pattern);
}

const CHashMap::Entry* CHashMap::Find(const std::wstring& key) const {
  for (const Entry& e : m_entries)
    if (e.key == key) return &e;
  return nullptr;
}

std::wstring CHashMap::GetValue(const std::wstring& key) const {
  const Entry* e = Find(key);
  return e ? e->value : std::wstring();
}

int CHashMap::HasKey(const std::wstring& key) const { return Find(key) ? 1 : 0; }

void CHashMap::Remove(const std::wstring& key) {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; }),
                  m_entries.end());
}

void CHashMap::RemoveAll() { m_entries.clear(); }
