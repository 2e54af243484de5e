#include "client/web/ferrund/action/inputmanager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "client/common/log/log.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/user/vl_winsys.h"
#include "platform/user/winuser.h"

namespace {

constexpr wchar_t kNullKey = 0xE000;
constexpr wchar_t kShift = 0xE008, kControl = 0xE009, kAlt = 0xE00A, kMeta = 0xE03D;
constexpr wchar_t kRightShift = 0xE050, kRightControl = 0xE051, kRightAlt = 0xE052, kRightMeta = 0xE053;
constexpr DWORD kLockWaitMs = 30000;
constexpr DWORD kLockPollMs = 10;
constexpr DWORD kSettleMs = 50;
constexpr DWORD kMoveStepPauseMs = 3;

// One row of the key table: a run of code points with their virtual keys, or a key that
// the layout gives for a character.
struct KeyRow {
  wchar_t first, last;
  std::array<WORD, 10> keys;  // per code point of the run; one entry for a single key
  bool extended;
  wchar_t layoutOf;  // non-zero: the key is the layout's key for this character
  bool ignored;
};

const KeyRow kKeyTable[] = {
    {0x000A, 0x000A, {13}, false, 0, false},
    {0x000D, 0x000D, {}, false, 0, true},
    {0xE001, 0xE001, {3}, true, 0, false},
    {0xE002, 0xE002, {47}, false, 0, false},
    {0xE003, 0xE003, {8}, false, 0, false},
    {0xE004, 0xE004, {9}, false, 0, false},
    {0xE005, 0xE005, {12}, false, 0, false},
    {0xE006, 0xE007, {13, 13}, false, 0, false},
    {0xE00B, 0xE00B, {19}, true, 0, false},
    {0xE00C, 0xE00C, {27}, false, 0, false},
    {0xE00D, 0xE00D, {32}, false, 0, false},
    {0xE00E, 0xE017, {33, 34, 35, 36, 37, 38, 39, 40, 45, 46}, true, 0, false},
    {0xE054, 0xE05D, {33, 34, 35, 36, 37, 38, 39, 40, 45, 46}, true, 0, false},
    {0xE018, 0xE018, {}, false, L';', false},
    {0xE019, 0xE019, {}, false, L'=', false},
    {0xE01A, 0xE023, {96, 97, 98, 99, 100, 101, 102, 103, 104, 105}, true, 0, false},
    {0xE024, 0xE025, {106, 107}, true, 0, false},
    {0xE026, 0xE026, {}, true, L',', false},
    {0xE027, 0xE029, {109, 110, 111}, true, 0, false},
    {0xE031, 0xE03A, {112, 113, 114, 115, 116, 117, 118, 119, 120, 121}, false, 0, false},
    {0xE03B, 0xE03C, {122, 123}, false, 0, false},
};

// The modifiers that release-all lets go, with their left and right code points and keys.
struct ModifierKeys {
  bool InputState::*held;
  wchar_t left, right;
  WORD leftVk, rightVk;
};
const ModifierKeys kModifiers[] = {
    {&InputState::isShiftPressed, kShift, kRightShift, VK_SHIFT, VK_RSHIFT},
    {&InputState::isControlPressed, kControl, kRightControl, VK_CONTROL, VK_RCONTROL},
    {&InputState::isAltPressed, kAlt, kRightAlt, VK_MENU, VK_RMENU},
    {&InputState::isMetaPressed, kMeta, kRightMeta, VK_LWIN, VK_RWIN},
};

// One input sequence at a time across processes: a file lock in the runtime folder.
class InteractionLock {
 public:
  InteractionLock() {
    std::string dir, reason;
    if (VlGetRuntimeDir(&dir, &reason)) {
      m_fd = open((dir + "/WebDriverUserInteractionMutex").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    }
    if (m_fd < 0) {
      VL_LOG_INFO(L"Could not create user interaction mutex. Multiple instances of IE may behave unpredictably.");
      return;
    }
    const ULONGLONG deadline = GetTickCount64() + kLockWaitMs;
    while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (GetTickCount64() >= deadline) {
        VL_LOG_INFO(
            L"Could not acquire mutex within the timeout. Multiple instances may have incorrect "
            L"synchronization for interactions");
        return;
      }
      Sleep(kLockPollMs);
    }
    m_held = true;
    VL_LOG_INFO(L"Mutex acquired for user interaction.");
  }
  ~InteractionLock() {
    if (m_held) flock(m_fd, LOCK_UN);
    if (m_fd >= 0) close(m_fd);
  }
  InteractionLock(const InteractionLock&) = delete;
  InteractionLock& operator=(const InteractionLock&) = delete;

 private:
  int m_fd = -1;
  bool m_held = false;
};

INPUT MouseRecord(DWORD flags, LONG x, LONG y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  return input;
}

}  // namespace

InputManager::InputManager() { m_state.lastClickTime = GetTickCount64(); }

void InputManager::Initialize() {
  m_queue.clear();
  m_simulator = std::make_unique<SendInputActionSimulator>();
}

void InputManager::AddMouseInput(HWND, DWORD flags, LONG x, LONG y) { m_queue.push_back(MouseRecord(flags, x, y)); }

void InputManager::AddPause(DWORD milliseconds) {
  INPUT pause{};
  pause.type = INPUT_HARDWARE;
  pause.hi.uMsg = milliseconds;
  m_queue.push_back(pause);
}

void InputManager::PointerMoveTo(HWND window, LONG x, LONG y) {
  POINT start{0, 0};
  GetCursorPos(&start);
  if (window) ScreenToClient(window, &start);
  for (int i = 0; i < 10; ++i) {
    AddMouseInput(window, MOUSEEVENTF_MOVE, start.x + (x - start.x) * i / 10, start.y + (y - start.y) * i / 10);
    AddPause(kMoveStepPauseMs);
  }
  AddMouseInput(window, MOUSEEVENTF_MOVE, x, y);
}

void InputManager::QueueButton(DWORD flags) {
  // Where this sequence's last move went, else where the last sequence left the pointer.
  LONG x = m_state.lastX, y = m_state.lastY;
  for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
    if (it->type == INPUT_MOUSE && (it->mi.dwFlags & MOUSEEVENTF_MOVE)) {
      x = it->mi.dx;
      y = it->mi.dy;
      break;
    }
  }
  m_queue.push_back(MouseRecord(flags, x, y));
}

void InputManager::PointerDown(HWND, int button) {
  VL_LOG_INFO(L"Queueing SendInput structure for mouse button down");
  QueueButton(button == 2 ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
}

void InputManager::PointerUp(HWND, int button) {
  VL_LOG_INFO(L"Queueing SendInput structure for mouse button up");
  QueueButton(button == 2 ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
}

bool InputManager::IsModifierKey(wchar_t character) {
  return character == kNullKey || character == kShift || character == kControl || character == kAlt ||
         character == kMeta || (character >= kRightShift && character <= kRightMeta);
}

InputManager::KeyInfo InputManager::GetKeyInfo(HKL layout, wchar_t character) const {
  KeyInfo info;
  info.character = character;
  wchar_t layoutOf = character;
  for (const KeyRow& row : kKeyTable) {
    if (character < row.first || character > row.last) continue;
    info.isExtendedKey = row.extended;
    info.isIgnoredKey = row.ignored;
    if (row.ignored) return info;
    layoutOf = row.layoutOf;
    if (!layoutOf) {
      info.keyCode = row.keys[character - row.first];
      info.scanCode = info.keyCode;
      return info;
    }
    break;
  }
  info.layoutKey = VkKeyScanExW(layoutOf, layout);
  info.isIgnoredKey = info.layoutKey == -1;  // no key of the layout types it
  info.keyCode = static_cast<WORD>(info.layoutKey & 0xFF);
  info.scanCode = static_cast<WORD>(MapVirtualKeyExW(info.keyCode, MAPVK_VK_TO_VSC, layout));
  return info;
}

void InputManager::QueueKey(WORD vk, WORD scan, DWORD flags, ULONG_PTR extra) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  input.ki.dwExtraInfo = extra;
  m_queue.push_back(input);
}

void InputManager::ForgetPressed(wchar_t character) {
  auto it = std::find(m_pressedKeys.rbegin(), m_pressedKeys.rend(), character);
  if (it != m_pressedKeys.rend()) m_pressedKeys.erase(std::next(it).base());
}

void InputManager::QueueReleaseAll(InputState* state) {
  std::vector<WORD> released;
  for (const ModifierKeys& modifier : kModifiers) {
    if (!(state->*modifier.held)) continue;
    for (auto [character, vk] :
         {std::pair{modifier.left, modifier.leftVk}, std::pair{modifier.right, modifier.rightVk}}) {
      if (std::find(m_pressedKeys.begin(), m_pressedKeys.end(), character) == m_pressedKeys.end()) continue;
      m_pressedKeys.erase(std::remove(m_pressedKeys.begin(), m_pressedKeys.end(), character), m_pressedKeys.end());
      released.push_back(vk);
    }
    state->*modifier.held = false;
  }
  for (WORD vk : released) {
    QueueKey(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP,
             kNullKey);
  }
}

void InputManager::QueueModifierToggle(wchar_t character, InputState* state) {
  for (const ModifierKeys& modifier : kModifiers) {
    if (character != modifier.left && character != modifier.right) continue;
    if (modifier.leftVk == VK_LWIN) return;  // meta keys are not sent
    const bool right = character == modifier.right;
    const bool held = state->*modifier.held;
    const WORD sidedVk = right ? modifier.rightVk : modifier.leftVk;
    DWORD flags = KEYEVENTF_SCANCODE | (held ? KEYEVENTF_KEYUP : 0);
    if (right && modifier.leftVk != VK_SHIFT) flags |= KEYEVENTF_EXTENDEDKEY;
    QueueKey(modifier.leftVk, static_cast<WORD>(MapVirtualKeyW(sidedVk, MAPVK_VK_TO_VSC)), flags, character);
    state->*modifier.held = !held;
    if (held) {
      ForgetPressed(character);
    } else {
      m_pressedKeys.push_back(character);
    }
    return;
  }
}

void InputManager::AddKeyboardInput(HWND window, const std::wstring& key, bool keyUp, InputState* state) {
  VL_LOG_INFO(L"Queueing SendInput structure for " + std::wstring(keyUp ? L"key up" : L"key down"));
  const DWORD upFlag = keyUp ? KEYEVENTF_KEYUP : 0;
  const std::u16string units = WideToUtf16(key);
  if (units.empty()) return;
  if (units.size() >= 2) {
    for (char16_t unit : units) QueueKey(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE | upFlag, 0);
    return;
  }
  const wchar_t character = static_cast<wchar_t>(units[0]);
  HKL layout = GetKeyboardLayout(window ? GetWindowThreadProcessId(window, nullptr) : 0);
  if (character < kNullKey && character != L'\n' && character != L'\r') {
    const SHORT layoutKey = VkKeyScanExW(character, layout);
    if (layoutKey == -1 || MapVirtualKeyExW(layoutKey & 0xFF, MAPVK_VK_TO_VSC, layout) == 0) {
      QueueKey(0, static_cast<WORD>(character), KEYEVENTF_UNICODE | upFlag, 0);
      return;
    }
  }
  if (character == kNullKey) {
    QueueReleaseAll(state);
    return;
  }
  if (IsModifierKey(character)) {
    QueueModifierToggle(character, state);
    return;
  }

  if (keyUp) {
    ForgetPressed(character);
  } else {
    m_pressedKeys.push_back(character);
  }
  const KeyInfo info = GetKeyInfo(layout, character);
  if (info.isIgnoredKey) return;
  const DWORD extended = info.isExtendedKey ? KEYEVENTF_EXTENDEDKEY : 0;
  if (info.layoutKey == -1) {
    QueueKey(info.keyCode, info.scanCode, extended | upFlag, character);
    return;
  }
  // The modifiers the layout needs for the character and that are not held already.
  const int shiftState = (info.layoutKey >> 8) & 0xFF;
  std::vector<WORD> missing;
  if ((shiftState & 1) && !state->isShiftPressed) missing.push_back(VK_SHIFT);
  if ((shiftState & 2) && !state->isControlPressed) missing.push_back(VK_CONTROL);
  if ((shiftState & 4) && !state->isAltPressed) missing.push_back(VK_MENU);
  if (!keyUp) {
    for (WORD vk : missing) QueueKey(vk, 0, 0, 0);
  }
  QueueKey(info.keyCode, info.scanCode, KEYEVENTF_SCANCODE | extended | upFlag, character);
  if (keyUp) {
    for (WORD vk : missing) QueueKey(vk, 0, KEYEVENTF_KEYUP, 0);
  }
}

int InputManager::PerformInputSequence(HWND window) {
  InteractionLock lock;
  m_state.lastClickTime = 0;
  if (!m_queue.empty()) {
    VL_LOG_INFO(L"Processing a total of " + std::to_wstring(m_queue.size()) + L" input events");
    if (!m_simulator) m_simulator = std::make_unique<SendInputActionSimulator>();
    m_simulator->SimulateActions(window, m_queue, &m_state);
  }
  Sleep(kSettleMs);
  m_queue.clear();
  return 0;
}

void InputManager::Reset() { VL_LOG_ENTER(); }
