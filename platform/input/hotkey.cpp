// Hot keys over XGrabKey on a connection of their own, watched by one thread that posts
// WM_HOTKEY for each press of a grabbed key.
#include "platform/input/hotkey.h"

#include <X11/XKBlib.h>
#include <poll.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/input/keymap.h"
#include "platform/input/xdisplay.h"

namespace {

using namespace vl_input;

struct SGrab {
  KeyCode code;
  unsigned modifiers;  // X modifier mask
  UINT vkModifiers;    // MOD_* as registered
  UINT virtualKey;
};

// The lock variants every grab is made for: none, Caps Lock, Num Lock (Mod2), both.
const unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

class CHotKeys {
 public:
  static CHotKeys& Get() {
    static CHotKeys* instance = new CHotKeys();  // lives to the end: its thread may still run
    return *instance;
  }

  BOOL Register(HWND window, int id, UINT modifiers, UINT virtualKey) {
    std::lock_guard<std::mutex> lock(lock_);
    if (!Start() || grabs_.count({window, id})) return FALSE;
    KeySym keysym = VirtualKeyToKeysym(virtualKey);
    KeyCode code = keysym == NoSymbol ? 0 : XKeysymToKeycode(display_, keysym);
    if (!code) return FALSE;
    unsigned mask = (modifiers & MOD_ALT ? Mod1Mask : 0) | (modifiers & MOD_CONTROL ? ControlMask : 0) |
                    (modifiers & MOD_SHIFT ? ShiftMask : 0) | (modifiers & MOD_WIN ? Mod4Mask : 0);
    Window root = DefaultRootWindow(display_);
    BOOL grabbed = Checked(display_, [&] {
      for (unsigned variant : kLockVariants)
        XGrabKey(display_, code, mask | variant, root, False, GrabModeAsync, GrabModeAsync);
    });
    if (!grabbed) {  // taken by another client: leave nothing of ours behind
      Checked(display_, [&] {
        for (unsigned variant : kLockVariants) XUngrabKey(display_, code, mask | variant, root);
      });
      return FALSE;
    }
    grabs_[{window, id}] = SGrab{code, mask, modifiers & ~UINT(MOD_NOREPEAT), virtualKey};
    return TRUE;
  }

  BOOL Unregister(HWND window, int id) {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = grabs_.find({window, id});
    if (it == grabs_.end()) return FALSE;
    const SGrab grab = it->second;
    grabs_.erase(it);
    Checked(display_, [&] {
      for (unsigned variant : kLockVariants)
        XUngrabKey(display_, grab.code, grab.modifiers | variant, DefaultRootWindow(display_));
    });
    return TRUE;
  }

 private:
  // Opens the connection and starts the watcher on first use.
  bool Start() {
    if (display_) return !ConnectionLost(display_);
    display_ = OpenConnection();
    if (!display_) return false;
    XkbSetDetectableAutoRepeat(display_, True, nullptr);
    std::thread([this] { Watch(); }).detach();
    return true;
  }

  void Watch() {
    const int fd = ConnectionNumber(display_);
    for (;;) {
      pollfd p = {fd, POLLIN, 0};
      poll(&p, 1, 200);
      std::lock_guard<std::mutex> lock(lock_);
      if (ConnectionLost(display_)) return;
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != KeyPress) continue;
        const unsigned state = event.xkey.state & ~(LockMask | Mod2Mask);
        for (const auto& [key, grab] : grabs_)
          if (grab.code == event.xkey.keycode && grab.modifiers == state)
            PostMessage(key.first, WM_HOTKEY, WPARAM(key.second), LPARAM((grab.virtualKey << 16) | grab.vkModifiers));
      }
    }
  }

  std::mutex lock_;
  Display* display_ = nullptr;
  std::map<std::pair<HWND, int>, SGrab> grabs_;
};

}  // namespace

BOOL RegisterHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
  return CHotKeys::Get().Register(window, id, modifiers, virtualKey);
}

BOOL UnregisterHotKey(HWND window, int id) { return CHotKeys::Get().Unregister(window, id); }
