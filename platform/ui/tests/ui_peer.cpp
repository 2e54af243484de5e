// Another process that talks to a test's windows by handle:
//   ui_peer send <window title> <message> <wParam> <lParam> <expected result>
//   ui_peer post <window title> <message> <wParam> <lParam>
// Exits 0 when the window was found and (for send) the result was the expected one.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/base/wide.h"
#include "platform/user/winuser.h"

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  std::string mode = argv[1];
  HWND hwnd = FindWindow(L"#32770", Utf8ToWide(argv[2]).c_str());
  if (!hwnd) {
    std::fprintf(stderr, "ui_peer: no window \"%s\"\n", argv[2]);
    return 3;
  }
  UINT message = static_cast<UINT>(std::strtoul(argv[3], nullptr, 0));
  WPARAM wParam = static_cast<WPARAM>(std::strtoul(argv[4], nullptr, 0));
  LPARAM lParam = static_cast<LPARAM>(std::strtol(argv[5], nullptr, 0));
  if (mode == "post") return PostMessage(hwnd, message, wParam, lParam) ? 0 : 4;
  if (argc < 7) return 2;
  LRESULT result = SendMessage(hwnd, message, wParam, lParam);
  if (result != std::strtol(argv[6], nullptr, 0)) {
    std::fprintf(stderr, "ui_peer: result %ld\n", static_cast<long>(result));
    return 5;
  }
  return 0;
}
