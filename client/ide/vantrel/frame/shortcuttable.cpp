#include "client/ide/vantrel/frame/shortcuttable.h"

#include <algorithm>

#include "platform/ui/resourcewx.h"

namespace {

bool SameKey(const AcceleratorEntry& a, const AcceleratorEntry& b) {
  return a.key == b.key && a.ctrl == b.ctrl && a.shift == b.shift && a.alt == b.alt;
}

// The names of the keys besides letters, digits and F1 to F24.
struct SNamedKey {
  WORD vk;
  const wchar_t* name;
};
const SNamedKey kNamedKeys[] = {
    {VK_BACK, L"Back"},  {VK_TAB, L"Tab"},     {VK_RETURN, L"Enter"}, {VK_ESCAPE, L"Esc"},    {VK_SPACE, L"Space"},
    {VK_PRIOR, L"PgUp"}, {VK_NEXT, L"PgDn"},   {VK_END, L"End"},      {VK_HOME, L"Home"},     {VK_LEFT, L"Left"},
    {VK_UP, L"Up"},      {VK_RIGHT, L"Right"}, {VK_DOWN, L"Down"},    {VK_INSERT, L"Insert"}, {VK_DELETE, L"Delete"},
};

}  // namespace

std::vector<AcceleratorEntry> CShortcutTable::KeysOf(int command) const {
  std::vector<AcceleratorEntry> keys;
  for (const AcceleratorEntry& entry : m_table.entries)
    if (entry.command == command && CommandOf(entry) == command) keys.push_back(entry);
  return keys;
}

int CShortcutTable::CommandOf(const AcceleratorEntry& key) const {
  for (const AcceleratorEntry& entry : m_table.entries)
    if (SameKey(entry, key)) return entry.command;  // the first binding wins
  return 0;
}

bool CShortcutTable::Assign(const AcceleratorEntry& key, int command) {
  if (!key.key || !command || CommandOf(key)) return false;
  AcceleratorEntry entry = key;
  entry.command = command;
  m_table.entries.push_back(entry);
  return true;
}

bool CShortcutTable::Remove(const AcceleratorEntry& key) {
  auto& entries = m_table.entries;
  const size_t before = entries.size();
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [&](const AcceleratorEntry& e) { return SameKey(e, key); }),
      entries.end());
  return entries.size() != before;
}

std::wstring CShortcutTable::KeyText(const AcceleratorEntry& key) {
  std::wstring name;
  if ((key.key >= 'A' && key.key <= 'Z') || (key.key >= '0' && key.key <= '9'))
    name = std::wstring(1, static_cast<wchar_t>(key.key));
  else if (key.key >= VK_F1 && key.key < VK_F1 + 24)
    name = L"F" + std::to_wstring(key.key - VK_F1 + 1);
  for (const SNamedKey& named : kNamedKeys)
    if (named.vk == key.key) name = named.name;
  if (name.empty()) return name;
  return std::wstring(key.ctrl ? L"Ctrl+" : L"") + (key.shift ? L"Shift+" : L"") + (key.alt ? L"Alt+" : L"") + name;
}

bool CShortcutTable::KeyOf(int keyCode, bool ctrl, bool shift, bool alt, AcceleratorEntry* key) {
  const WORD vk = VirtualKeyOf(keyCode);
  if (!vk) return false;
  *key = AcceleratorEntry();
  key->ctrl = ctrl;
  key->shift = shift;
  key->alt = alt;
  key->key = vk;
  return true;
}
