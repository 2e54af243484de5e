// The message simulator: each record becomes the window messages a user's input would
// have brought the window, each key confirmed by the get-message hook seeing a marker
// message posted behind it.
#include <cstring>

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actionsimulator.h"
#include "client/web/ferrund/action/hookprocessor.h"
#include "client/web/ferrund/action/hookprocs.h"
#include "client/web/ferrund/action/hooksection.h"
#include "platform/base/systime.h"
#include "platform/input/hooks.h"
#include "platform/user/winuser.h"

namespace {

constexpr DWORD kCharWaitMs = 250;
constexpr DWORD kKeyWaitMs = 5000;
constexpr DWORD kPumpSliceMs = 5;
constexpr UINT kMoveTimeoutMs = 100;

LPARAM PointParam(LONG x, LONG y) { return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y))); }

WPARAM ModifierFlags(const InputState& state) {
  return (state.isShiftPressed ? MK_SHIFT : 0) | (state.isControlPressed ? MK_CONTROL : 0);
}

bool IsModifierVk(WORD vk) { return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU; }

// Handles this thread's messages in short slices until the counter is positive or the time
// has passed since `start`.
void PumpUntilCounted(ULONGLONG start, DWORD limitMs) {
  while (hook_section::EventCount() <= 0 && GetTickCount64() - start < limitMs) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (hook_section::EventCount() > 0) break;
    Sleep(kPumpSliceMs);
  }
}

void PostMarker(HWND window) { PostMessage(window, WM_USER, kHookMarkerWParam, kHookMarkerLParam); }

}  // namespace

SendMessageActionSimulator::SendMessageActionSimulator() { std::memset(m_keyboardState, 0, sizeof m_keyboardState); }

int SendMessageActionSimulator::SimulateActions(HWND window, std::vector<INPUT> inputs, InputState* state) {
  PerformInputWithSendMessage(window, inputs, state);
  return 0;
}

void SendMessageActionSimulator::PerformInputWithSendMessage(HWND window, const std::vector<INPUT>& inputs,
                                                             InputState* state) {
  HookProcessor hook;
  hook.Initialize("GetMessageProc", WH_GETMESSAGE);
  const DWORD self = GetCurrentThreadId();
  const DWORD target = GetWindowThreadProcessId(window, nullptr);
  AttachThreadInput(self, target, TRUE);
  HKL layout = GetKeyboardLayout(target);

  for (const INPUT& input : inputs) {
    if (input.type == INPUT_MOUSE) {
      SendMouse(window, input.mi, *state);
    } else if (input.type == INPUT_KEYBOARD) {
      SendKey(window, input.ki, layout);
    } else if (input.type == INPUT_HARDWARE) {
      Sleep(input.hi.uMsg);
    }
    UpdateInputState(input, state);
  }

  AttachThreadInput(self, target, FALSE);
}

void SendMessageActionSimulator::SendMouse(HWND window, const MOUSEINPUT& mouse, const InputState& state) {
  const DWORD flags = mouse.dwFlags;
  const LPARAM point = PointParam(mouse.dx, mouse.dy);
  if (flags & MOUSEEVENTF_MOVE) {
    WPARAM buttons = (state.isLeftButtonPressed ? MK_LBUTTON : 0) | (state.isRightButtonPressed ? MK_RBUTTON : 0) |
                     ModifierFlags(state);
    DWORD_PTR result;
    if (!SendMessageTimeout(window, WM_MOUSEMOVE, buttons, point, SMTO_NORMAL, kMoveTimeoutMs, &result)) {
      VL_LOG_INFO(L"MouseMove: SendMessageTimeout failed");
    }
  } else if (flags & (MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_RIGHTDOWN)) {
    const bool left = (flags & MOUSEEVENTF_LEFTDOWN) != 0;
    const bool held = left ? state.isLeftButtonPressed : state.isRightButtonPressed;
    const bool doubleClick = !held && mouse.dx == state.lastX && mouse.dy == state.lastY &&
                             GetTickCount64() - state.lastClickTime < GetDoubleClickTime();
    VL_LOG_INFO(L"WM_LBUTTONDOWN x=" + std::to_wstring(mouse.dx) + L",y=" + std::to_wstring(mouse.dy));
    UINT message =
        left ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN);
    PostMessage(window, message, (left ? MK_LBUTTON : MK_RBUTTON) | ModifierFlags(state), point);
    SendMessage(window, WM_USER, 0, 0);
    Sleep(5);
  } else if (flags & (MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTUP)) {
    const bool left = (flags & MOUSEEVENTF_LEFTUP) != 0;
    SendMessage(window, WM_MOUSEMOVE, ModifierFlags(state), point);
    PostMessage(window, left ? WM_LBUTTONUP : WM_RBUTTONUP, (left ? MK_LBUTTON : MK_RBUTTON) | ModifierFlags(state),
                point);
    SendMessage(window, WM_USER, 0, 0);
  }
}

void SendMessageActionSimulator::SendKey(HWND window, const KEYBDINPUT& key, HKL layout) {
  const bool up = (key.dwFlags & KEYEVENTF_KEYUP) != 0;
  const bool unicode = (key.dwFlags & KEYEVENTF_UNICODE) != 0;
  const bool extended = (key.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0;
  const WORD vk = key.wVk;
  const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, layout)) << 16;
  const LPARAM extendedBit = extended ? (1 << 24) : 0;
  const LPARAM releaseBits = static_cast<LPARAM>(0xC0000000u);

  if (unicode) {
    const WPARAM keyVk = static_cast<WPARAM>(VkKeyScanW(key.wScan) & 0xFF);
    if (up) {
      PostMessage(window, WM_KEYUP, keyVk, 0);
      return;
    }
    const ULONGLONG start = GetTickCount64();
    hook_section::ResetEvents();
    PostMessage(window, WM_KEYDOWN, keyVk, 0);
    PostMarker(window);
    PumpUntilCounted(start, kCharWaitMs);
    PostMessage(window, WM_CHAR, key.wScan, 0);
    return;
  }
  if (IsModifierVk(vk)) {
    m_keyboardState[vk] = up ? 0 : 0x80;
    if (!up && !PostMessage(window, WM_KEYDOWN, vk, scan + 1)) VL_LOG_INFO(L"Modifier keydown failed: ");
    if (up && !PostMessage(window, WM_KEYUP, vk, scan | 1 | releaseBits)) VL_LOG_INFO(L"Modifier keyup failed: ");
    return;
  }
  m_keyboardState[vk & 0xFF] = up ? 0 : 0x80;
  SetKeyboardState(m_keyboardState);
  if (up) {
    if (!PostMessage(window, WM_KEYUP, vk & 0xFF, (scan + 1) | extendedBit | releaseBits)) {
      VL_LOG_INFO(L"Key up failed: ");
    }
    return;
  }
  const ULONGLONG start = GetTickCount64();
  hook_section::ResetEvents();
  if (!PostMessage(window, WM_KEYDOWN, vk & 0xFF, (scan + 1) | extendedBit)) VL_LOG_INFO(L"Key down failed: ");
  PostMarker(window);
  if (hook_section::EventCount() < 1) {
    PumpUntilCounted(start, kKeyWaitMs);
    if (hook_section::EventCount() < 1) VL_LOG_INFO(L"Timeout awaiting keypress: ");
  }
}
