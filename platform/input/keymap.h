#pragma once
// Keys (internal): virtual-key codes and X keysyms, the keyboard map of the display,
// and characters that no key produces, typed through a few spare keycodes that are
// mapped to them for a while.
#include <X11/Xlib.h>

#include <chrono>
#include <unordered_map>
#include <vector>

#include "platform/base/types.h"

namespace vl_input {

// The keysym a virtual key stands for (its unshifted symbol); NoSymbol when unknown.
KeySym VirtualKeyToKeysym(UINT vk);
// The virtual key of a keysym (either case of a letter, any keypad symbol); 0 when none.
UINT KeysymToVirtualKey(KeySym keysym);
// The side-specific virtual key of a modifier keysym (VK_LSHIFT for Shift_L ...), as
// low-level hooks report them; 0 for other keysyms.
UINT SidedVirtualKey(KeySym keysym);
// The keysym that types a character (a legacy keysym where one exists).
KeySym CharacterToKeysym(DWORD codepoint);
// The character a keysym types; 0 when none.
DWORD KeysymToCharacter(KeySym keysym);

struct KeyPosition {
  KeyCode code = 0;
  int level = 0;  // 0 plain, 1 with Shift
};

// A snapshot of the display's core keyboard map.
class CKeyboardMap {
 public:
  BOOL Load(Display* display);
  KeySym KeysymAt(KeyCode code, int level) const;
  // The key and level that type `codepoint`: main keys before the keypad, plain
  // before shifted, lower keycodes first. FALSE when no key types it.
  BOOL FindCharacter(DWORD codepoint, KeyPosition* out) const;
  // The key whose plain (else shifted) symbol is `keysym`.
  BOOL FindKeysym(KeySym keysym, KeyCode* out) const;
  // Keycodes that carry no symbol at all.
  std::vector<KeyCode> UnusedKeycodes() const;
  // The virtual key of a keycode, from its plain symbol; VK_PACKET for keys that type
  // a character without a virtual key of their own (spare keys mapped for typing).
  UINT VirtualKeyOf(KeyCode code) const;

 private:
  int min_ = 0, max_ = 0, per_ = 0;
  std::vector<KeySym> syms_;
  std::unordered_map<DWORD, KeyPosition> characters_;
};

// Spare keycodes lent to characters that no key types. A character keeps its key until
// the key is needed for another one, so a client that reads the map late still sees
// the right symbol; the keys get their empty mapping back when the process ends.
class CSpareKeys {
 public:
  // The key that types `codepoint` (mapping a spare key when needed; the shift level
  // tells whether Shift must be down for it). FALSE when no spare key is left.
  BOOL KeyFor(Display* display, const CKeyboardMap& map, DWORD codepoint, KeyPosition* out);
  // The key lent to a character, for its key-up; 0 when none.
  KeyCode LentKey(DWORD codepoint) const;
  void RestoreAll(Display* display);

 private:
  int LentKeyIndex(KeyCode code) const;
  struct Slot {
    KeyCode code;
    DWORD codepoint;
    std::chrono::steady_clock::time_point used;
  };
  std::vector<Slot> slots_;
};

}  // namespace vl_input
