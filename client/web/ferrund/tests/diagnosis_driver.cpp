// Plays the tester at the debug run's dialogs from a process of its own:
//   diagnosis_driver wait <title> <ms>           a dialog with that title is shown (exit 0)
//   diagnosis_driver gone <title> <ms>           no such dialog is left (exit 0)
//   diagnosis_driver command <title> <id>        posts the command, as a click of its button
//   diagnosis_driver move <x> <y>                moves the pointer by XTest
//   diagnosis_driver click <x> <y>               moves there and clicks the left button
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/user/winuser.h"

namespace {

HWND Dialog(const char* title) { return FindWindow(L"#32770", Utf8ToWide(title).c_str()); }

bool WaitFor(const char* title, DWORD ms, bool present) {
  const DWORD start = GetTickCount();
  do {
    if ((Dialog(title) != nullptr) == present) return true;
    Sleep(100);
  } while (GetTickCount() - start < ms);
  return false;
}

bool Move(int x, int y) { return SetCursorPos(x, y) != FALSE; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  if (mode == "wait" && argc == 4) return WaitFor(argv[2], std::strtoul(argv[3], nullptr, 10), true) ? 0 : 1;
  if (mode == "gone" && argc == 4) return WaitFor(argv[2], std::strtoul(argv[3], nullptr, 10), false) ? 0 : 1;
  if (mode == "command" && argc == 4) {
    HWND dialog = Dialog(argv[2]);
    return dialog && PostMessage(dialog, WM_COMMAND, std::strtoul(argv[3], nullptr, 10), 0) ? 0 : 1;
  }
  if (mode == "move" && argc == 4) return Move(std::atoi(argv[2]), std::atoi(argv[3])) ? 0 : 1;
  if (mode == "click" && argc == 4) {
    if (!Move(std::atoi(argv[2]), std::atoi(argv[3]))) return 1;
    Sleep(100);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Sleep(50);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    return 0;
  }
  return 2;
}
