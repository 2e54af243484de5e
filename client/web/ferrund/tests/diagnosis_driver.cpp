// Plays the tester at the debug run's dialogs from a process of its own:
//   diagnosis_driver wait <title> <ms>           a dialog with that title is shown (exit 0)
//   diagnosis_driver gone <title> <ms>           no such dialog is left (exit 0)
//   diagnosis_driver command <title> <id>        posts the command, as a click of its button
//   diagnosis_driver move <x> <y>                moves the pointer by XTest
//   diagnosis_driver click <x> <y>               moves there and clicks the left button
//   diagnosis_driver text <title> <id>           prints the text of a control of the dialog or its pages
//   diagnosis_driver origin <class>              prints the screen point of the client area's
//                                                top left corner of a window of that class
//   diagnosis_driver shot <png> <l> <t> <r> <b>  saves the screen and prints how many pixels
//                                                of the rectangle are the pick's red mark
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/input.h"
#include "platform/user/testing/descendant.h"
#include "platform/user/winuser.h"

namespace {

HWND Dialog(const char* title) { return FindWindow(L"#32770", Utf8ToWide(title).c_str()); }

// The top-level windows, on the error output: what stood there when a wait failed.
void ListWindows() {
  EnumWindows(
      [](HWND top, LPARAM) -> BOOL {
        wchar_t cls[261] = {}, title[261] = {};
        GetClassName(top, cls, 261);
        GetWindowText(top, title, 261);
        std::fprintf(stderr, "  window %p class \"%s\" title \"%s\"%s\n", static_cast<void*>(top),
                     WideToUtf8(cls).c_str(), WideToUtf8(title).c_str(), IsWindowVisible(top) ? " visible" : "");
        return TRUE;
      },
      0);
}

// Present means shown: a dialog's handle is there before it shows, its controls' handles
// only once it does.
bool WaitFor(const char* title, DWORD ms, bool present) {
  const DWORD start = GetTickCount();
  do {
    HWND dialog = Dialog(title);
    if (present ? dialog && IsWindowVisible(dialog) : !dialog) return true;
    Sleep(100);
  } while (GetTickCount() - start < ms);
  std::fprintf(stderr, "diagnosis_driver: \"%s\" still %s after %lu ms (error %lu)\n", title,
               present ? "missing" : "there", static_cast<unsigned long>(ms),
               static_cast<unsigned long>(GetLastError()));
  ListWindows();
  return false;
}

// The first visible window of the class, top-level or child.
HWND WindowOfClass(const std::wstring& className) {
  struct Search {
    std::wstring className;
    HWND found;
  } search{className, nullptr};
  EnumWindows(
      [](HWND top, LPARAM data) -> BOOL {
        auto* wanted = reinterpret_cast<Search*>(data);
        wchar_t name[261] = {};
        GetClassName(top, name, 261);
        if (IsWindowVisible(top) && wanted->className == name) wanted->found = top;
        if (!wanted->found)
          EnumChildWindows(
              top,
              [](HWND child, LPARAM inner) -> BOOL {
                auto* look = reinterpret_cast<Search*>(inner);
                wchar_t childName[261] = {};
                GetClassName(child, childName, 261);
                if (!IsWindowVisible(child) || look->className != childName) return TRUE;
                look->found = child;
                return FALSE;
              },
              data);
        return wanted->found ? FALSE : TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Ends with a real (XTest) motion, which the spy's hook sees, as it sees a user's; a warp
// of the pointer alone is no input event.
bool Move(int x, int y) {
  if (!SetCursorPos(x - 1, y)) return false;
  mouse_event(MOUSEEVENTF_MOVE, 1, 0, 0, 0);
  return true;
}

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
  if (mode == "text" && argc == 4) {
    HWND dialog = Dialog(argv[2]);
    HWND control = dialog ? FindDescendantById(dialog, std::atoi(argv[3])) : nullptr;
    if (!control) {
      std::fprintf(stderr, "diagnosis_driver: no control %s in \"%s\" (%p)\n", argv[3], argv[2],
                   static_cast<void*>(dialog));
      return 1;
    }
    wchar_t text[512] = {};
    GetWindowText(control, text, 512);
    std::printf("%s\n", WideToUtf8(text).c_str());
    return 0;
  }
  if (mode == "origin" && argc == 3) {
    HWND window = WindowOfClass(Utf8ToWide(argv[2]));
    POINT origin{0, 0};
    if (!window || !ClientToScreen(window, &origin)) return 1;
    std::printf("%ld %ld\n", long(origin.x), long(origin.y));
    return 0;
  }
  if (mode == "shot" && argc == 7) {
    CPixelBitmap screen;
    if (!CaptureScreen(&screen) || !SaveImageFile(screen, argv[2], "image/png")) return 1;
    const int right = std::min(std::atoi(argv[5]), int(screen.Width()));
    const int bottom = std::min(std::atoi(argv[6]), int(screen.Height()));
    long marked = 0;
    for (int y = std::max(0, std::atoi(argv[4])); y < bottom; ++y)
      for (int x = std::max(0, std::atoi(argv[3])); x < right; ++x) {
        const ARGB pixel = screen.GetPixel(x, y);
        if (ArgbR(pixel) > 200 && ArgbG(pixel) < 60 && ArgbB(pixel) < 60) ++marked;
      }
    std::printf("%ld\n", marked);
    return 0;
  }
  return 2;
}
