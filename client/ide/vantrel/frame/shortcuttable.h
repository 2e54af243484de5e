#pragma once
// CShortcutTable: the frame's shortcut keys while the IDE runs. It starts as the language
// library's table and is changed from the customise sheet; nothing is stored, so the next
// start has the library's table again. A key keeps its first binding.
#include <string>
#include <vector>

#include "platform/ui/restypes.h"

class CShortcutTable {
 public:
  explicit CShortcutTable(AcceleratorTemplate library = AcceleratorTemplate())
      : m_library(library), m_table(std::move(library)) {}

  const AcceleratorTemplate& Table() const { return m_table; }
  // The keys bound to a command, in table order.
  std::vector<AcceleratorEntry> KeysOf(int command) const;
  // The command a key runs, 0 when none.
  int CommandOf(const AcceleratorEntry& key) const;
  // Binds the key to the command; false, changing nothing, when the key is bound already
  // (to this command or another) or is no key.
  bool Assign(const AcceleratorEntry& key, int command);
  // Takes the key's binding away; false when it had none.
  bool Remove(const AcceleratorEntry& key);
  // The library's table again.
  void ResetAll() { m_table = m_library; }

  // "Ctrl+Shift+K"; empty for a key the table cannot hold.
  static std::wstring KeyText(const AcceleratorEntry& key);
  // The key of a toolkit key code (wxKeyCode) with its modifiers; false for a modifier key
  // alone or a key the table cannot hold.
  static bool KeyOf(int keyCode, bool ctrl, bool shift, bool alt, AcceleratorEntry* key);

 private:
  AcceleratorTemplate m_library;
  AcceleratorTemplate m_table;
};
