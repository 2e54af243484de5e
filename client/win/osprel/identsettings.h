#pragma once
// The identification entries of the 20 Windows kinds, read from ObjectIdentification.xml
// beside the server: one XML text per kind, empty when the file or the entry is missing.
#include <array>
#include <string>

constexpr int kWindowsKinds = 20;

// Type names by object-type id (0 Dialog ... 19 WinTreeView); the toolbar is "WinToolbar".
const wchar_t* KindName(int objectType);

class CIdentSettings {
 public:
  // Reads `path`; each kind on its own: a missing one logs "SelectSingleNode Failed." and
  // leaves only its own text empty.
  void Read(const std::wstring& path);
  // The entry of a kind by object-type id; empty outside 0..19.
  const std::wstring& EntryOf(int objectType) const;
  void Clear();

 private:
  std::array<std::wstring, kWindowsKinds> m_entries;
};
