#pragma once
// CHashMap: the small ordered name-value table handed between modules (identification
// properties of a test object, the browsers of Config.xml). Entries keep their insertion
// order; keys need not be unique and every lookup takes the first entry with an exactly
// equal key (case matters, no trimming).
#include <string>
#include <vector>

class CHashMap {
 public:
  struct Entry {
    std::wstring key;
    std::wstring value;
    int match = 0;    // identification: the property takes part in matching (non-zero)
    int pattern = 0;  // identification: 0 exact, 1 partial, 2 regular expression

    Entry() = default;
    Entry(std::wstring k, std::wstring v, int m = 0, int p = 0)
        : key(std::move(k)), value(std::move(v)), match(m), pattern(p) {}
    bool operator==(const Entry& o) const {
      return key == o.key && value == o.value && match == o.match && pattern == o.pattern;
    }
  };

  CHashMap() = default;
  CHashMap(const CHashMap&) = default;
  CHashMap& operator=(const CHashMap&) = default;
  virtual ~CHashMap() = default;

  // Appends a copy, also when the key is present already.
  void Add(const Entry& entry);
  // Updates the first entry with the key in place, or appends a new one.
  void SetValue(const std::wstring& key, const std::wstring& value, int match = 0, int pattern = 0);
  // The first entry's value, or an empty text.
  std::wstring GetValue(const std::wstring& key) const;
  int HasKey(const std::wstring& key) const;
  // The first entry with the key, or null.
  const Entry* Find(const std::wstring& key) const;
  // Removes every entry with the key; the others keep their order.
  void Remove(const std::wstring& key);
  void RemoveAll();
  void Clear() { RemoveAll(); }

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  const Entry& GetAt(int index) const { return m_entries.at(static_cast<size_t>(index)); }
  const std::vector<Entry>& GetEntries() const { return m_entries; }

 private:
  std::vector<Entry> m_entries;
};
