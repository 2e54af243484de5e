#include "platform/input/keymap.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xkbcommon/xkbcommon.h>

#include <thread>

#include "platform/input/vkcodes.h"

namespace vl_input {
namespace {

struct VkKeysym {
  UINT vk;
  KeySym keysym;
};

// One row per virtual key the system uses; the first row of a virtual key is the keysym
// pressed for it. Letters and digits are handled apart.
const VkKeysym kTable[] = {
    {VK_BACK, XK_BackSpace},
    {VK_TAB, XK_Tab},
    {VK_TAB, XK_ISO_Left_Tab},
    {VK_CLEAR, XK_Clear},
    {VK_RETURN, XK_Return},
    {VK_RETURN, XK_KP_Enter},
    {VK_SHIFT, XK_Shift_L},
    {VK_CONTROL, XK_Control_L},
    {VK_MENU, XK_Alt_L},
    {VK_PAUSE, XK_Pause},
    {VK_CAPITAL, XK_Caps_Lock},
    {VK_ESCAPE, XK_Escape},
    {VK_SPACE, XK_space},
    {VK_PRIOR, XK_Prior},
    {VK_PRIOR, XK_KP_Prior},
    {VK_NEXT, XK_Next},
    {VK_NEXT, XK_KP_Next},
    {VK_END, XK_End},
    {VK_END, XK_KP_End},
    {VK_HOME, XK_Home},
    {VK_HOME, XK_KP_Home},
    {VK_LEFT, XK_Left},
    {VK_LEFT, XK_KP_Left},
    {VK_UP, XK_Up},
    {VK_UP, XK_KP_Up},
    {VK_RIGHT, XK_Right},
    {VK_RIGHT, XK_KP_Right},
    {VK_DOWN, XK_Down},
    {VK_DOWN, XK_KP_Down},
    {VK_SELECT, XK_Select},
    {VK_PRINT, XK_Print},
    {VK_EXECUTE, XK_Execute},
    {VK_SNAPSHOT, XK_Sys_Req},
    {VK_INSERT, XK_Insert},
    {VK_INSERT, XK_KP_Insert},
    {VK_DELETE, XK_Delete},
    {VK_DELETE, XK_KP_Delete},
    {VK_HELP, XK_Help},
    {VK_LWIN, XK_Super_L},
    {VK_RWIN, XK_Super_R},
    {VK_APPS, XK_Menu},
    {VK_CLEAR, XK_KP_Begin},
    {VK_MULTIPLY, XK_KP_Multiply},
    {VK_ADD, XK_KP_Add},
    {VK_SEPARATOR, XK_KP_Separator},
    {VK_SUBTRACT, XK_KP_Subtract},
    {VK_DECIMAL, XK_KP_Decimal},
    {VK_DIVIDE, XK_KP_Divide},
    {VK_NUMLOCK, XK_Num_Lock},
    {VK_SCROLL, XK_Scroll_Lock},
    {VK_LSHIFT, XK_Shift_L},
    {VK_RSHIFT, XK_Shift_R},
    {VK_SHIFT, XK_Shift_R},
    {VK_LCONTROL, XK_Control_L},
    {VK_RCONTROL, XK_Control_R},
    {VK_CONTROL, XK_Control_R},
    {VK_LMENU, XK_Alt_L},
    {VK_RMENU, XK_Alt_R},
    {VK_MENU, XK_Alt_R},
    {VK_MENU, XK_Meta_L},
    {VK_RMENU, XK_ISO_Level3_Shift},
    {VK_OEM_1, XK_semicolon},
    {VK_OEM_PLUS, XK_equal},
    {VK_OEM_COMMA, XK_comma},
    {VK_OEM_MINUS, XK_minus},
    {VK_OEM_PERIOD, XK_period},
    {VK_OEM_2, XK_slash},
    {VK_OEM_3, XK_grave},
    {VK_OEM_4, XK_bracketleft},
    {VK_OEM_5, XK_backslash},
    {VK_OEM_6, XK_bracketright},
    {VK_OEM_7, XK_apostrophe},
    {VK_OEM_102, XK_less},
};

bool IsKeypad(KeySym ks) { return ks >= XK_KP_Space && ks <= XK_KP_Equal; }

}  // namespace

KeySym VirtualKeyToKeysym(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return XK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return XK_0 + (vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return XK_KP_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F24) return XK_F1 + (vk - VK_F1);
  for (const VkKeysym& row : kTable)
    if (row.vk == vk) return row.keysym;
  return NoSymbol;
}

UINT KeysymToVirtualKey(KeySym ks) {
  if (ks >= XK_a && ks <= XK_z) return 'A' + UINT(ks - XK_a);
  if (ks >= XK_A && ks <= XK_Z) return 'A' + UINT(ks - XK_A);
  if (ks >= XK_0 && ks <= XK_9) return '0' + UINT(ks - XK_0);
  if (ks >= XK_KP_0 && ks <= XK_KP_9) return VK_NUMPAD0 + UINT(ks - XK_KP_0);
  if (ks >= XK_F1 && ks <= XK_F24) return VK_F1 + UINT(ks - XK_F1);
  for (const VkKeysym& row : kTable)
    if (row.keysym == ks) return row.vk;
  return 0;
}

UINT SidedVirtualKey(KeySym keysym) {
  switch (keysym) {
    case XK_Shift_L: return VK_LSHIFT;
    case XK_Shift_R: return VK_RSHIFT;
    case XK_Control_L: return VK_LCONTROL;
    case XK_Control_R: return VK_RCONTROL;
    case XK_Alt_L:
    case XK_Meta_L: return VK_LMENU;
    case XK_Alt_R:
    case XK_Meta_R:
    case XK_ISO_Level3_Shift: return VK_RMENU;
    default: return 0;
  }
}

KeySym CharacterToKeysym(DWORD codepoint) { return xkb_utf32_to_keysym(codepoint); }

DWORD KeysymToCharacter(KeySym keysym) { return xkb_keysym_to_utf32(xkb_keysym_t(keysym)); }

BOOL CKeyboardMap::Load(Display* display) {
  XDisplayKeycodes(display, &min_, &max_);
  int count = max_ - min_ + 1;
  KeySym* syms = XGetKeyboardMapping(display, KeyCode(min_), count, &per_);
  if (!syms || per_ <= 0) {
    if (syms) XFree(syms);
    return FALSE;
  }
  syms_.assign(syms, syms + size_t(count) * per_);
  XFree(syms);
  // Best key per character: main keys before the keypad, then plain before shifted,
  // then the lower keycode.
  characters_.clear();
  std::unordered_map<DWORD, int> rank;
  for (int code = min_; code <= max_; ++code) {
    for (int level = 0; level < std::min(per_, 2); ++level) {
      KeySym ks = KeysymAt(KeyCode(code), level);
      DWORD ch = ks == NoSymbol ? 0 : KeysymToCharacter(ks);
      if (!ch) continue;
      int r = (IsKeypad(ks) ? 4 : 0) + level * 2;
      auto it = rank.find(ch);
      if (it != rank.end() && it->second <= r) continue;
      rank[ch] = r;
      characters_[ch] = KeyPosition{KeyCode(code), level};
    }
  }
  return TRUE;
}

KeySym CKeyboardMap::KeysymAt(KeyCode code, int level) const {
  if (code < min_ || code > max_ || level < 0 || level >= per_) return NoSymbol;
  return syms_[size_t(code - min_) * per_ + level];
}

BOOL CKeyboardMap::FindCharacter(DWORD codepoint, KeyPosition* out) const {
  auto it = characters_.find(codepoint);
  if (it == characters_.end()) return FALSE;
  *out = it->second;
  return TRUE;
}

BOOL CKeyboardMap::FindKeysym(KeySym keysym, KeyCode* out) const {
  for (int level = 0; level < std::min(per_, 2); ++level)
    for (int code = min_; code <= max_; ++code)
      if (KeysymAt(KeyCode(code), level) == keysym) {
        *out = KeyCode(code);
        return TRUE;
      }
  return FALSE;
}

std::vector<KeyCode> CKeyboardMap::UnusedKeycodes() const {
  std::vector<KeyCode> out;
  // Keycode 8 is left alone: some clients treat the lowest code specially.
  for (int code = max_; code > std::max(min_, 8); --code) {
    bool empty = true;
    for (int level = 0; level < per_ && empty; ++level) empty = KeysymAt(KeyCode(code), level) == NoSymbol;
    if (empty) out.push_back(KeyCode(code));
  }
  if (!out.empty()) return out;
  // None empty: a typist that ended before giving its lent keys back (a killed process) leaves
  // them holding Unicode keysyms only; those are taken again rather than typing nothing.
  for (int code = max_; code > std::max(min_, 8); --code) {
    bool lent = false, other = false;
    for (int level = 0; level < per_; ++level) {
      const KeySym sym = KeysymAt(KeyCode(code), level);
      if (sym == NoSymbol) continue;
      (sym >= 0x01000100 && sym <= 0x0110FFFF ? lent : other) = true;
    }
    if (lent && !other) out.push_back(KeyCode(code));
  }
  return out;
}

UINT CKeyboardMap::VirtualKeyOf(KeyCode code) const {
  KeySym plain = KeysymAt(code, 0);
  if (UINT vk = KeysymToVirtualKey(plain)) return vk;
  return plain != NoSymbol && KeysymToCharacter(plain) ? VK_PACKET : 0;
}

namespace {
// Many keys, so that a key is seldom lent again while a text is typed: a client reads the
// mapping only when it handles the key event, which a busy machine can delay.
constexpr size_t kMaxSpareKeys = 32;
constexpr std::chrono::milliseconds kMappingSettleTime{50};
// A key lent to one character is not lent to another sooner than this, so that
// clients have read the first mapping before it changes.
constexpr auto kMinLendTime = std::chrono::milliseconds(500);
}  // namespace

BOOL CSpareKeys::KeyFor(Display* display, const CKeyboardMap& map, DWORD codepoint, KeyPosition* out) {
  KeySym ks = CharacterToKeysym(codepoint);
  if (ks == NoSymbol) return FALSE;
  KeySym lower = ks, upper = ks;
  XConvertCase(ks, &lower, &upper);
  const int level = (lower != upper && ks == upper) ? 1 : 0;
  auto now = std::chrono::steady_clock::now();
  for (Slot& slot : slots_) {
    if (slot.codepoint == codepoint) {
      slot.used = now;
      *out = KeyPosition{slot.code, level};
      return TRUE;
    }
  }
  Slot* slot = nullptr;
  if (slots_.size() < kMaxSpareKeys) {
    for (KeyCode code : map.UnusedKeycodes()) {
      if (LentKeyIndex(code) >= 0) continue;  // the snapshot may predate our own lending
      slots_.push_back(Slot{code, 0, {}});
      slot = &slots_.back();
      break;
    }
  }
  if (!slot) {
    if (slots_.empty()) return FALSE;
    slot = &slots_.front();
    for (Slot& s : slots_)
      if (s.used < slot->used) slot = &s;
    auto age = now - slot->used;
    if (age < kMinLendTime) std::this_thread::sleep_for(kMinLendTime - age);
  }
  KeySym pair[2] = {lower, upper};
  XChangeKeyboardMapping(display, slot->code, 2, pair, 1);
  XSync(display, False);
  // A client fetches the changed mapping when told of it; the key must not come before.
  std::this_thread::sleep_for(kMappingSettleTime);
  slot->codepoint = codepoint;
  slot->used = std::chrono::steady_clock::now();
  *out = KeyPosition{slot->code, level};
  return TRUE;
}

int CSpareKeys::LentKeyIndex(KeyCode code) const {
  for (size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].code == code) return int(i);
  return -1;
}

KeyCode CSpareKeys::LentKey(DWORD codepoint) const {
  for (const Slot& slot : slots_)
    if (slot.codepoint == codepoint) return slot.code;
  return 0;
}

void CSpareKeys::RestoreAll(Display* display) {
  for (const Slot& slot : slots_) {
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, slot.code, 2, none, 1);
  }
  if (!slots_.empty()) XSync(display, False);
  slots_.clear();
}

}  // namespace vl_input
