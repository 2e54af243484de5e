#pragma once
// InputManager: collects the mouse and keyboard input of one sequence for a window as a
// queue of input records (keys named by WebDriver code points, U+E000 to U+E05D) and plays
// it through an action simulator, one sequence at a time across processes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/web/ferrund/action/actionsimulator.h"
#include "client/web/ferrund/action/inputstate.h"

class InputManager {
 public:
  struct KeyInfo {
    WORD keyCode = 0;  // virtual key
    WORD scanCode = 0;
    bool isExtendedKey = false;
    bool isIgnoredKey = false;
    SHORT layoutKey = -1;  // VkKeyScanExW's answer when the layout gives the key, else -1
    wchar_t character = 0;
  };

  InputManager();
  virtual ~InputManager() = default;

  // Empties the queue and plays through SendInput from now on.
  void Initialize();
  // Plays through another simulator (the manager owns it).
  void SetSimulator(std::unique_ptr<ActionSimulator> simulator) { m_simulator = std::move(simulator); }

  void AddMouseInput(HWND window, DWORD flags, LONG x, LONG y);
  void AddKeyboardInput(HWND window, const std::wstring& key, bool keyUp, InputState* state);
  void AddPause(DWORD milliseconds);
  // Eleven moves from the pointer's position to the point (client coordinates).
  void PointerMoveTo(HWND window, LONG x, LONG y);
  // Button 2 is the right button, any other the left one; pressed where the last move of
  // this sequence went.
  void PointerDown(HWND window, int button);
  void PointerUp(HWND window, int button);
  // Plays and empties the queue under the user-interaction lock. Returns 0.
  int PerformInputSequence(HWND window);
  void Reset();

  KeyInfo GetKeyInfo(HKL layout, wchar_t character) const;
  static bool IsModifierKey(wchar_t character);

  InputState* state() { return &m_state; }
  const std::vector<INPUT>& queue() const { return m_queue; }

 private:
  void QueueKey(WORD vk, WORD scan, DWORD flags, ULONG_PTR extra);
  void QueueModifierToggle(wchar_t character, InputState* state);
  void QueueReleaseAll(InputState* state);
  void QueueButton(DWORD flags);
  void ForgetPressed(wchar_t character);

  InputState m_state;
  std::unique_ptr<ActionSimulator> m_simulator;
  std::vector<INPUT> m_queue;
  std::vector<wchar_t> m_pressedKeys;
};
