#pragma once
// Key.xml: the special keys the keyboard-key step offers, in display order, each a name and
// the virtual-key codes the step presses ("13", or "17+65" for a combination).
#include <string>
#include <vector>

struct SpecialKey {
  std::wstring name;
  std::wstring value;
};

// The keys of root/Key in document order (a name that occurs twice is listed twice). FALSE,
// logged, when the file cannot be opened or does not parse; a file without keys gives TRUE
// and none.
bool LoadKeyConfig(const std::wstring& path, std::vector<SpecialKey>* keys);
// The value the step takes for a name: that of its first entry; empty for none.
std::wstring SpecialKeyValue(const std::vector<SpecialKey>& keys, const std::wstring& name);
// Config/Key.xml beside the plug-in.
std::wstring KeyConfigPath();
