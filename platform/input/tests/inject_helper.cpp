// Injects input from a process of its own: "click <extra>" presses and releases the
// left button with that extra information.
#include <cstdlib>
#include <cstring>

#include "platform/input/input.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "click") == 0) {
    ULONG_PTR extra = std::strtoull(argv[2], nullptr, 10);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    in[0].mi.dwExtraInfo = in[1].mi.dwExtraInfo = extra;
    return SendInput(2, in, sizeof(INPUT)) == 2 ? 0 : 1;
  }
  return 2;
}
