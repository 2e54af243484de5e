#include "client/web/ferrund/action/actionsimulator.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/hookprocessor.h"
#include "client/web/ferrund/action/hooksection.h"
#include "platform/base/systime.h"
#include "platform/input/hooks.h"
#include "platform/user/winuser.h"

namespace {

constexpr DWORD kEventWaitMs = 100;  // per event sent
constexpr DWORD kPollMs = 25;

bool IsPause(const INPUT& input) { return input.type == INPUT_HARDWARE; }

}  // namespace

void ActionSimulator::UpdateInputState(const INPUT& input, InputState* state) {
  if (input.type == INPUT_MOUSE) {
    const DWORD flags = input.mi.dwFlags;
    if (flags & MOUSEEVENTF_MOVE) {
      state->lastX = input.mi.dx;
      state->lastY = input.mi.dy;
    } else if (flags & MOUSEEVENTF_LEFTDOWN) {
      state->isLeftButtonPressed = true;
    } else if (flags & MOUSEEVENTF_LEFTUP) {
      if (state->isLeftButtonPressed && input.mi.dx == state->lastX && input.mi.dy == state->lastY) {
        state->lastClickTime = GetTickCount64();
      }
      state->isLeftButtonPressed = false;
    } else if (flags & MOUSEEVENTF_RIGHTDOWN) {
      state->isRightButtonPressed = true;
    } else if (flags & MOUSEEVENTF_RIGHTUP) {
      state->isRightButtonPressed = false;
    }
  } else if (input.type == INPUT_KEYBOARD) {
    const bool down = (input.ki.dwFlags & KEYEVENTF_KEYUP) == 0;
    switch (input.ki.wVk) {
      case VK_SHIFT: state->isShiftPressed = down; break;
      case VK_CONTROL: state->isControlPressed = down; break;
      case VK_MENU: state->isAltPressed = down; break;
      default: break;
    }
  }
}

int SendInputActionSimulator::SimulateActions(HWND window, std::vector<INPUT> inputs, InputState* state) {
  // Key records are counted as well as mouse records, so a batch of keys ends as soon as
  // its keys were seen instead of always waiting out its time.
  HookProcessor mouseHook, keyboardHook;
  mouseHook.Initialize("MouseHookProc", WH_MOUSE);
  keyboardHook.Initialize("KeyboardHookProc", WH_KEYBOARD);

  for (INPUT& input : inputs) {
    UpdateInputState(input, state);
    if (input.type != INPUT_MOUSE) continue;
    POINT point{input.mi.dx, input.mi.dy};
    if (window) ClientToScreen(window, &point);
    VlScreenToAbsolute(point.x, point.y, &input.mi.dx, &input.mi.dy);
  }
  SetFocusToBrowser(window);

  // Batches run from pause to pause; a pause is slept, never sent.
  size_t begin = 0;
  for (size_t i = 0; i <= inputs.size(); ++i) {
    if (i < inputs.size() && !IsPause(inputs[i])) continue;
    if (i > begin) {
      hook_section::ResetEvents();
      UINT sent = SendInput(static_cast<UINT>(i - begin), &inputs[begin], sizeof(INPUT));
      WaitForInputEventProcessing(static_cast<int>(sent));
    }
    if (i < inputs.size() && inputs[i].hi.uMsg > 0) Sleep(inputs[i].hi.uMsg);
    begin = i + 1;
  }
  return 0;
}

bool SendInputActionSimulator::WaitForInputEventProcessing(int count) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(count) * kEventWaitMs;
  LONG seen = hook_section::EventCount();
  while (seen < count && GetTickCount64() < deadline) {
    Sleep(kPollMs);
    seen = hook_section::EventCount();
  }
  VL_LOG_INFO(L"Requested waiting for  " + std::to_wstring(count) + L" events, processed  " + std::to_wstring(seen) +
              L" events");
  return seen >= count;
}

void SendInputActionSimulator::SetFocusToBrowser(HWND window) {
  if (!window) return;
  HWND top = GetAncestor(window, GA_ROOT);
  SetForegroundWindow(top ? top : window);
}
