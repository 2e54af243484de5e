// Injection through XTest on the process's shared connection.
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cwctype>
#include <map>

#include "platform/base/hresult.h"
#include "platform/input/input.h"
#include "platform/input/keymap.h"
#include "platform/input/marks.h"
#include "platform/input/xdisplay.h"

using namespace vl_input;

namespace {

// State of the injecting side; used only under the shared display's lock.
struct Injector {
  CKeyboardMap map;
  CSpareKeys spare;
  std::map<DWORD, KeyCode> charactersDown;  // key used for a character typed by KEYEVENTF_UNICODE
  WCHAR pendingHighSurrogate[2] = {0, 0};   // [0] for key-downs, [1] for key-ups
  bool restoreRegistered = false;
};

Injector& State() {
  static Injector* state = new Injector;  // outlives static destruction, for the exit handler
  return *state;
}

bool CapsLockOn(Display* display) {
  XkbStateRec state{};
  return XkbGetState(display, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask);
}

bool IsCasedLetter(KeySym ks) {
  KeySym lower, upper;
  XConvertCase(ks, &lower, &upper);
  return lower != upper;
}

void FakeButton(Display* display, unsigned button, bool down, ULONG_PTR extra) {
  if (extra) AnnounceExtraInfo(display, down ? InputKind::ButtonDown : InputKind::ButtonUp, int(button), extra);
  XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
}

void FakeKey(Display* display, KeyCode code, bool down, ULONG_PTR extra) {
  if (extra) AnnounceExtraInfo(display, down ? InputKind::KeyDown : InputKind::KeyUp, code, extra);
  XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
}

int ScreenWidth(Display* display) { return DisplayWidth(display, DefaultScreen(display)); }
int ScreenHeight(Display* display) { return DisplayHeight(display, DefaultScreen(display)); }

// 0..65535 across the screen, the inverse of what callers compute (65535 / (size - 1)).
int AbsoluteToPixel(LONG value, int size) {
  long long v = value < 0 ? 0 : value > 65535 ? 65535 : value;
  return int((v * (size - 1) + 32767) / 65535);
}

BOOL InjectMouse(Display* display, const MOUSEINPUT& mi) {
  const DWORD f = mi.dwFlags;
  const ULONG_PTR extra = mi.dwExtraInfo;
  if (f & MOUSEEVENTF_MOVE) {
    if (extra) AnnounceExtraInfo(display, InputKind::Motion, 0, extra);
    if (f & MOUSEEVENTF_ABSOLUTE)
      XTestFakeMotionEvent(display, DefaultScreen(display), AbsoluteToPixel(mi.dx, ScreenWidth(display)),
                           AbsoluteToPixel(mi.dy, ScreenHeight(display)), CurrentTime);
    else
      XTestFakeRelativeMotionEvent(display, mi.dx, mi.dy, CurrentTime);
  }
  const struct {
    DWORD flag;
    unsigned button;
    bool down;
  } buttons[] = {{MOUSEEVENTF_LEFTDOWN, 1, true}, {MOUSEEVENTF_LEFTUP, 1, false},    {MOUSEEVENTF_RIGHTDOWN, 3, true},
                 {MOUSEEVENTF_RIGHTUP, 3, false}, {MOUSEEVENTF_MIDDLEDOWN, 2, true}, {MOUSEEVENTF_MIDDLEUP, 2, false}};
  for (const auto& b : buttons)
    if (f & b.flag) FakeButton(display, b.button, b.down, extra);
  if (f & (MOUSEEVENTF_XDOWN | MOUSEEVENTF_XUP)) {
    bool down = f & MOUSEEVENTF_XDOWN;
    if (mi.mouseData & XBUTTON1) FakeButton(display, 8, down, extra);
    if (mi.mouseData & XBUTTON2) FakeButton(display, 9, down, extra);
  }
  if (f & (MOUSEEVENTF_WHEEL | MOUSEEVENTF_HWHEEL)) {
    int delta = int(int32_t(mi.mouseData));
    int notches = std::abs(delta) / WHEEL_DELTA;
    if (notches == 0 && delta != 0) notches = 1;
    unsigned button = (f & MOUSEEVENTF_WHEEL) ? (delta > 0 ? 4 : 5) : (delta > 0 ? 7 : 6);
    for (int i = 0; i < notches; ++i) {
      FakeButton(display, button, true, extra);
      FakeButton(display, button, false, extra);
    }
  }
  return TRUE;
}

// Keycodes of the scan codes that carry KEYEVENTF_EXTENDEDKEY (the E0 prefix).
KeyCode ExtendedScanToKeycode(WORD scan) {
  switch (scan) {
    case 0x1C: return 104;  // keypad Enter
    case 0x1D: return 105;  // right Ctrl
    case 0x35: return 106;  // keypad /
    case 0x38: return 108;  // right Alt
    case 0x47: return 110;  // Home
    case 0x48: return 111;  // Up
    case 0x49: return 112;  // Page Up
    case 0x4B: return 113;  // Left
    case 0x4D: return 114;  // Right
    case 0x4F: return 115;  // End
    case 0x50: return 116;  // Down
    case 0x51: return 117;  // Page Down
    case 0x52: return 118;  // Insert
    case 0x53: return 119;  // Delete
    case 0x5B: return 133;  // left Windows key
    case 0x5C: return 134;  // right Windows key
    case 0x5D: return 135;  // Menu
    default: return 0;
  }
}

BOOL KeycodeOfVirtualKey(const CKeyboardMap& map, UINT vk, KeyCode* code) {
  KeySym ks = VirtualKeyToKeysym(vk);
  return ks != NoSymbol && map.FindKeysym(ks, code);
}

void RestoreAtExit() { VlRestoreSpareKeys(); }

// Types one character whatever the modifier state: Shift is pressed or not so that
// the key, with Caps Lock as it is, gives exactly this character.
BOOL InjectCharacter(Display* display, Injector& s, DWORD ch, bool down, ULONG_PTR extra) {
  if (!down) {
    auto it = s.charactersDown.find(ch);
    if (it == s.charactersDown.end()) return TRUE;  // its key-down typed nothing
    FakeKey(display, it->second, false, extra);
    s.charactersDown.erase(it);
    return TRUE;
  }
  KeyPosition pos;
  if (!s.map.FindCharacter(ch, &pos)) {
    if (!s.spare.KeyFor(display, s.map, ch, &pos)) return FALSE;
    if (!s.restoreRegistered) {
      s.restoreRegistered = true;
      std::atexit(RestoreAtExit);
    }
  }
  KeySym ks = CharacterToKeysym(ch);
  bool shift = pos.level == 1;
  if (IsCasedLetter(ks) && CapsLockOn(display)) shift = !shift;
  KeyCode shiftCode = 0;
  if (shift && !s.map.FindKeysym(XK_Shift_L, &shiftCode)) return FALSE;
  if (shift) XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
  FakeKey(display, pos.code, true, extra);
  if (shift) XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
  s.charactersDown[ch] = pos.code;
  return TRUE;
}

BOOL InjectKey(Display* display, Injector& s, const KEYBDINPUT& ki) {
  const bool down = !(ki.dwFlags & KEYEVENTF_KEYUP);
  if (ki.dwFlags & KEYEVENTF_UNICODE) {
    WCHAR unit = ki.wScan;
    WCHAR& high = s.pendingHighSurrogate[down ? 0 : 1];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      high = unit;
      return TRUE;
    }
    DWORD ch = unit;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (!high) return FALSE;
      ch = 0x10000 + ((DWORD(high) - 0xD800) << 10) + (unit - 0xDC00);
    }
    high = 0;
    return InjectCharacter(display, s, ch, down, ki.dwExtraInfo);
  }
  KeyCode code = 0;
  if (ki.dwFlags & KEYEVENTF_SCANCODE) {
    code = (ki.dwFlags & KEYEVENTF_EXTENDEDKEY) ? ExtendedScanToKeycode(ki.wScan) : KeyCode(ki.wScan + 8);
  } else if (!KeycodeOfVirtualKey(s.map, ki.wVk, &code)) {
    return FALSE;
  }
  if (!code) return FALSE;
  FakeKey(display, code, down, ki.dwExtraInfo);
  return TRUE;
}

bool HasKeyboardRecords(UINT count, const INPUT* inputs) {
  for (UINT i = 0; i < count; ++i)
    if (inputs[i].type == INPUT_KEYBOARD) return true;
  return false;
}

}  // namespace

UINT SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) {
  if (cbSize != int(sizeof(INPUT)) || (cInputs && !pInputs)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  CSharedDisplay display;
  if (!display) return 0;
  Display* d = display.get();
  Injector& s = State();
  // The map is read afresh: layouts change, and other processes lend spare keys too.
  if (HasKeyboardRecords(cInputs, pInputs) && !s.map.Load(d)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  UINT sent = 0;
  for (UINT i = 0; i < cInputs; ++i) {
    const INPUT& in = pInputs[i];
    BOOL ok = in.type == INPUT_MOUSE      ? InjectMouse(d, in.mi)
              : in.type == INPUT_KEYBOARD ? InjectKey(d, s, in.ki)
                                          : in.type == INPUT_HARDWARE;
    if (!ok) break;
    ++sent;
  }
  XSync(d, False);
  if (ConnectionLost(d)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  if (sent < cInputs) SetLastError(ERROR_INVALID_PARAMETER);
  return sent;
}

void mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, ULONG_PTR dwExtraInfo) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = LONG(dx);
  in.mi.dy = LONG(dy);
  in.mi.mouseData = dwData;
  in.mi.dwFlags = dwFlags;
  in.mi.dwExtraInfo = dwExtraInfo;
  SendInput(1, &in, sizeof in);
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR dwExtraInfo) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = bVk;
  in.ki.wScan = bScan;
  in.ki.dwFlags = dwFlags;
  in.ki.dwExtraInfo = dwExtraInfo;
  SendInput(1, &in, sizeof in);
}

BOOL SetCursorPos(int x, int y) {
  CSharedDisplay display;
  if (!display) return FALSE;
  Display* d = display.get();
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
  XSync(d, False);
  return !ConnectionLost(d);
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  CSharedDisplay display;
  if (!display) return FALSE;
  Display* d = display.get();
  Window root, child;
  int rx, ry, wx, wy;
  unsigned mask;
  if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask)) return FALSE;
  point->x = rx;
  point->y = ry;
  return TRUE;
}

namespace {

// Every keysym that a virtual key stands for (VK_SHIFT: both Shift keys, and so on).
std::vector<KeySym> KeysymsOf(UINT vk) {
  std::vector<KeySym> out;
  if (KeySym first = VirtualKeyToKeysym(vk)) out.push_back(first);
  const struct {
    UINT vk;
    KeySym ks;
  } more[] = {{VK_SHIFT, XK_Shift_R}, {VK_CONTROL, XK_Control_R}, {VK_MENU, XK_Alt_R}};
  for (const auto& m : more)
    if (m.vk == vk) out.push_back(m.ks);
  return out;
}

SHORT KeyStateOf(int vk, bool withToggle) {
  CSharedDisplay display;
  if (!display) return 0;
  Display* d = display.get();
  SHORT result = 0;
  const struct {
    int vk;
    unsigned mask;
  } buttons[] = {{VK_LBUTTON, Button1Mask}, {VK_RBUTTON, Button3Mask}, {VK_MBUTTON, Button2Mask}};
  for (const auto& b : buttons) {
    if (b.vk != vk) continue;
    Window root, child;
    int rx, ry, wx, wy;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask);
    return (mask & b.mask) ? SHORT(0x8000) : 0;
  }
  Injector& s = State();
  if (!s.map.Load(d)) return 0;
  char keys[32] = {};
  XQueryKeymap(d, keys);
  for (KeySym ks : KeysymsOf(UINT(vk))) {
    KeyCode code;
    if (s.map.FindKeysym(ks, &code) && (keys[code / 8] & (1 << (code % 8)))) result = SHORT(0x8000);
  }
  if (withToggle) {
    const char* indicator = vk == VK_CAPITAL   ? "Caps Lock"
                            : vk == VK_NUMLOCK ? "Num Lock"
                            : vk == VK_SCROLL  ? "Scroll Lock"
                                               : nullptr;
    Bool on = False;
    if (indicator && XkbGetNamedIndicator(d, XInternAtom(d, indicator, False), nullptr, &on, nullptr, nullptr) && on)
      result = SHORT(result | 1);
  }
  return result;
}

}  // namespace

SHORT GetKeyState(int virtualKey) { return KeyStateOf(virtualKey, true); }
SHORT GetAsyncKeyState(int virtualKey) { return KeyStateOf(virtualKey, false); }

SHORT VkKeyScanW(WCHAR ch) {
  if (ch == L'\n') return SHORT(0x0200 | VK_RETURN);  // Ctrl+Enter, as the system answers
  CSharedDisplay display;
  if (!display) return -1;
  Injector& s = State();
  KeyPosition pos;
  if (!s.map.Load(display.get()) || !s.map.FindCharacter(DWORD(ch), &pos)) return -1;
  UINT vk = s.map.VirtualKeyOf(pos.code);
  if (vk == 0 || vk == VK_PACKET) return -1;
  return SHORT(vk | (pos.level == 1 ? 0x100 : 0));
}

UINT MapVirtualKeyW(UINT code, UINT mapType) {
  if (mapType == MAPVK_VK_TO_CHAR) {
    DWORD ch = KeysymToCharacter(VirtualKeyToKeysym(code));
    return ch < 0x80 ? UINT(std::towupper(wint_t(ch))) : ch;
  }
  CSharedDisplay display;
  if (!display) return 0;
  Injector& s = State();
  if (!s.map.Load(display.get())) return 0;
  if (mapType == MAPVK_VK_TO_VSC) {
    KeyCode kc;
    return KeycodeOfVirtualKey(s.map, code, &kc) && kc >= 8 ? kc - 8u : 0;
  }
  if (mapType == MAPVK_VSC_TO_VK) return code < 248 ? s.map.VirtualKeyOf(KeyCode(code + 8)) : 0;
  return 0;
}

HKL LoadKeyboardLayoutW(LPCWSTR layoutId, UINT) {
  if (!layoutId) return nullptr;
  unsigned long id = 0;
  int digits = 0;
  for (const wchar_t* p = layoutId; *p; ++p, ++digits) {
    if (!std::iswxdigit(wint_t(*p)) || digits >= 8) return nullptr;
    id = id * 16 + unsigned(*p <= '9' ? *p - '0' : (std::towlower(wint_t(*p)) - 'a' + 10));
  }
  if (digits == 0) return nullptr;
  // The system's handle carries the language in both words.
  return reinterpret_cast<HKL>(uintptr_t((id & 0xFFFF) | ((id & 0xFFFF) << 16)));
}

int GetSystemMetrics(int index) {
  CSharedDisplay display;
  if (!display) return 0;
  Display* d = display.get();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return ScreenWidth(d);
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return ScreenHeight(d);
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

BOOL VlInputAvailable() {
  CSharedDisplay display;
  return display ? TRUE : FALSE;
}

void VlRestoreSpareKeys() {
  CSharedDisplay display;
  if (display) State().spare.RestoreAll(display.get());
}
