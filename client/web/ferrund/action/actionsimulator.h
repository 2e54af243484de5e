#pragma once
// Action simulators: play a queue of input records (platform/input's INPUT; type
// INPUT_HARDWARE stands for a pause whose length in milliseconds is its uMsg) against a
// window. SendInputActionSimulator injects them as real input and waits until the hooks
// have seen them; SendMessageActionSimulator turns them into window messages for a
// window of this system (browsers' windows do not take our messages).
#include <vector>

#include "client/web/ferrund/action/inputstate.h"
#include "platform/input/input.h"

class ActionSimulator {
 public:
  virtual ~ActionSimulator() = default;
  virtual bool UseExtraInfo() const { return false; }
  // Plays the records; the state follows each record. Returns 0.
  virtual int SimulateActions(HWND window, std::vector<INPUT> inputs, InputState* state) = 0;

 protected:
  static void UpdateInputState(const INPUT& input, InputState* state);
};

class SendInputActionSimulator : public ActionSimulator {
 public:
  int SimulateActions(HWND window, std::vector<INPUT> inputs, InputState* state) override;
  // Polls the hook section's counter every 25 ms until it reaches `count` or count ×
  // 100 ms have passed; whether all were seen.
  static bool WaitForInputEventProcessing(int count);

 private:
  static void SetFocusToBrowser(HWND window);
};

class SendMessageActionSimulator : public ActionSimulator {
 public:
  SendMessageActionSimulator();
  int SimulateActions(HWND window, std::vector<INPUT> inputs, InputState* state) override;

 private:
  void PerformInputWithSendMessage(HWND window, const std::vector<INPUT>& inputs, InputState* state);
  void SendMouse(HWND window, const MOUSEINPUT& mouse, const InputState& state);
  void SendKey(HWND window, const KEYBDINPUT& key, HKL layout);
  BYTE m_keyboardState[256];
};
