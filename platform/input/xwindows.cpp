#include "platform/input/xwindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/wide.h"
#include "platform/input/xdisplay.h"
#include "platform/user/vl_winsys.h"

using namespace vl_input;

namespace {

const wchar_t kChromeClass[] = L"Chrome_WidgetWin_1";
const wchar_t kChromeContentClass[] = L"Chrome_RenderWidgetHostHWND";
constexpr DWORD kStandByPollMs = 250;

struct Published {
  HWND top = nullptr;
  HWND content = nullptr;  // Chromium's page area
  VlForeignWindow last{};
  std::wstring className, title;
};

class CXWindowTracker {
 public:
  static CXWindowTracker& Instance() {
    static CXWindowTracker* tracker = new CXWindowTracker;  // its thread may outlive statics
    return *tracker;
  }

  BOOL Start() {
    std::lock_guard<std::mutex> guard(lock_);
    if (thread_.joinable()) return TRUE;
    Display* probe = OpenConnection();
    if (!probe) return FALSE;
    RECT screen{0, 0, DisplayWidth(probe, DefaultScreen(probe)), DisplayHeight(probe, DefaultScreen(probe))};
    displayName_ = DisplayString(probe);
    CloseConnection(probe);
    VlSetDesktopRect(&screen);
    stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
    return TRUE;
  }

  void Stop() {
    // The tracking thread never takes the lock, so it is joined under it.
    std::lock_guard<std::mutex> guard(lock_);
    if (!thread_.joinable()) return;
    stopping_ = true;
    uint64_t one = 1;
    (void)!write(stopFd_, &one, sizeof one);
    thread_.join();
    close(stopFd_);
    stopFd_ = -1;
  }

 private:
  // ---- the tracking thread --------------------------------------------------------
  void Run() {
    int lock = AcquirePublishingLock();
    if (lock < 0) return;
    display_ = OpenConnection();
    if (display_) {
      InternAtoms();
      XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask | PropertyChangeMask);
      Sync();
      Loop();
      for (auto& [xid, p] : published_) Unpublish(p);
      published_.clear();
      CloseConnection(display_);
      display_ = nullptr;
    }
    close(lock);
  }

  // Waits (standing by) until this process may publish; -1 when told to stop first.
  int AcquirePublishingLock() {
    std::string dir, reason;
    if (!VlGetRuntimeDir(&dir, &reason)) return -1;
    std::string name = displayName_;
    for (char& c : name)
      if (c == '/' || c == ':') c = '_';
    std::string path = dir + "/xwindows" + name + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (!stopping_) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
      pollfd p{stopFd_, POLLIN, 0};
      poll(&p, 1, int(kStandByPollMs));
    }
    close(fd);
    return -1;
  }

  void Loop() {
    HANDLE handles[2] = {VlHandleFromFd(ConnectionNumber(display_)), VlHandleFromFd(stopFd_)};
    while (!stopping_ && !ConnectionLost(display_)) {
      bool changed = false;
      while (XPending(display_)) {
        XEvent e;
        XNextEvent(display_, &e);
        changed = true;  // any structure or property change: look again
      }
      if (changed) Sync();
      MSG m;
      while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      XFlush(display_);
      if (XPending(display_)) continue;
      MsgWaitForMultipleObjects(2, handles, FALSE, 1000, QS_ALLINPUT);
    }
  }

  void InternAtoms() {
    const char* names[] = {"_NET_CLIENT_LIST",
                           "_NET_WM_NAME",
                           "UTF8_STRING",
                           "_NET_WM_PID",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_HIDDEN",
                           "_NET_ACTIVE_WINDOW",
                           "WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_STATE",
                           "_VL_WINDOW_HANDLE",
                           "_NET_SUPPORTING_WM_CHECK"};
    XInternAtoms(display_, const_cast<char**>(names), int(std::size(names)), False, atoms_);
  }
  enum {
    kClientList,
    kWmName,
    kUtf8,
    kPid,
    kState,
    kMaxVert,
    kMaxHorz,
    kHidden,
    kActive,
    kProtocols,
    kDelete,
    kWmState,
    kOwnHandle,
    kWmCheck,
    kAtomCount
  };

  // A window manager that follows the conventions is running.
  bool ManagedDesktop() { return !Cardinals(DefaultRootWindow(display_), atoms_[kWmCheck], XA_WINDOW).empty(); }

  std::vector<unsigned long> Cardinals(Window w, Atom property, Atom type) {
    std::vector<unsigned long> out;
    Atom actual;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, property, 0, 4096, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
      auto* values = reinterpret_cast<unsigned long*>(data);
      out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
  }

  std::string Utf8Property(Window w, Atom property) {
    Atom actual;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(display_, w, property, 0, 65536, False, atoms_[kUtf8], &actual, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
      out.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return out;
  }

  std::wstring TitleOf(Window w) {
    std::string utf8 = Utf8Property(w, atoms_[kWmName]);
    if (!utf8.empty()) return Utf8ToWide(utf8);
    XTextProperty text{};
    std::wstring title;
    if (XGetWMName(display_, w, &text) && text.value) {
      char** list = nullptr;
      int count = 0;
      if (Xutf8TextPropertyToTextList(display_, &text, &list, &count) >= Success && count > 0 && list) {
        title = Utf8ToWide(list[0]);
        XFreeStringList(list);
      }
      XFree(text.value);
    }
    return title;
  }

  // The client windows the desktop shows: the window manager's list when it keeps one,
  // else the root's mapped-or-not children that are not popups (looking one level into
  // frames of a window manager that reparents without the list).
  std::vector<Window> ClientWindows() {
    Window root = DefaultRootWindow(display_);
    std::vector<unsigned long> listed = Cardinals(root, atoms_[kClientList], XA_WINDOW);
    if (!listed.empty()) return std::vector<Window>(listed.begin(), listed.end());
    std::vector<Window> out;
    Window r, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root, &r, &parent, &children, &count)) return out;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(display_, children[i], &a) || a.override_redirect || a.c_class != InputOutput) continue;
      if (HasClass(children[i])) {
        out.push_back(children[i]);
        continue;
      }
      Window r2, p2, *inner = nullptr;
      unsigned n2 = 0;
      if (XQueryTree(display_, children[i], &r2, &p2, &inner, &n2)) {
        for (unsigned j = 0; j < n2; ++j)
          if (!Cardinals(inner[j], atoms_[kWmState], atoms_[kWmState]).empty()) out.push_back(inner[j]);
        if (inner) XFree(inner);
      }
    }
    if (children) XFree(children);
    return out;
  }

  bool HasClass(Window w) {
    XClassHint hint{};
    if (!XGetClassHint(display_, w, &hint)) return false;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return true;
  }

  bool Describe(Window w, Published* p) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, w, &a)) return false;
    Atom actual;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool own = XGetWindowProperty(display_, w, atoms_[kOwnHandle], 0, 1, False, AnyPropertyType, &actual, &format,
                                  &count, &after, &data) == Success &&
               actual != None;
    if (data) XFree(data);
    if (own) return false;
    XClassHint hint{};
    std::string resName, resClass;
    if (XGetClassHint(display_, w, &hint)) {
      resName = hint.res_name ? hint.res_name : "";
      resClass = hint.res_class ? hint.res_class : "";
      if (hint.res_name) XFree(hint.res_name);
      if (hint.res_class) XFree(hint.res_class);
    }
    p->className = XClassToWindowClass(resName, resClass);
    p->title = TitleOf(w);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    std::vector<unsigned long> pid = Cardinals(w, atoms_[kPid], XA_CARDINAL);
    std::vector<unsigned long> state = Cardinals(w, atoms_[kState], XA_ATOM);
    auto has = [&](int atom) { return std::find(state.begin(), state.end(), atoms_[atom]) != state.end(); };
    DWORD style = WS_OVERLAPPEDWINDOW;
    if (has(kMaxVert) && has(kMaxHorz)) style |= WS_MAXIMIZE;
    if (has(kHidden)) style |= WS_MINIMIZE;
    p->last = VlForeignWindow{p->className.c_str(),
                              p->title.c_str(),
                              RECT{x, y, x + a.width, y + a.height},
                              pid.empty() ? 0 : DWORD(pid[0]),
                              a.map_state == IsViewable,
                              nullptr,
                              style,
                              0};
    return true;
  }

  static bool SameInfo(const VlForeignWindow& a, const VlForeignWindow& b) {
    return a.rect.left == b.rect.left && a.rect.top == b.rect.top && a.rect.right == b.rect.right &&
           a.rect.bottom == b.rect.bottom && a.processId == b.processId && a.visible == b.visible && a.style == b.style;
  }

  void Sync() {
    std::map<Window, Published> seen;
    for (Window w : ClientWindows()) {
      Published p;
      bool described = false;
      if (Checked(display_, [&] { described = Describe(w, &p); }) && described) seen.emplace(w, std::move(p));
    }
    // Gone windows leave the table.
    for (auto it = published_.begin(); it != published_.end();) {
      if (seen.count(it->first)) {
        ++it;
        continue;
      }
      Unpublish(it->second);
      it = published_.erase(it);
    }
    for (auto& [xid, fresh] : seen) {
      auto it = published_.find(xid);
      if (it == published_.end()) {
        Publish(xid, fresh);
        continue;
      }
      Published& old = it->second;
      if (old.title == fresh.title && old.className == fresh.className && SameInfo(old.last, fresh.last)) continue;
      old.className = fresh.className;
      old.title = fresh.title;
      old.last = fresh.last;
      old.last.className = old.className.c_str();
      old.last.title = old.title.c_str();
      VlUpdateForeignWindow(old.top, &old.last);
      if (old.content) {
        VlForeignWindow content = ContentOf(old);
        VlUpdateForeignWindow(old.content, &content);
      }
    }
  }

  VlForeignWindow ContentOf(const Published& p) {
    const RECT& r = p.last.rect;
    return VlForeignWindow{kChromeContentClass,
                           L"",
                           RECT{0, 0, r.right - r.left, r.bottom - r.top},
                           p.last.processId,
                           p.last.visible,
                           p.top,
                           WS_CHILD,
                           0};
  }

  void Publish(Window xid, Published fresh) {
    auto [it, inserted] = published_.emplace(xid, std::move(fresh));
    Published& p = it->second;
    p.last.className = p.className.c_str();
    p.last.title = p.title.c_str();
    p.top = VlRegisterForeignWindow(&p.last, WindowProc);
    if (!p.top) {
      published_.erase(it);
      return;
    }
    byHandle_[p.top] = xid;
    XSelectInput(display_, xid, StructureNotifyMask | PropertyChangeMask);
    if (p.className == kChromeClass) {
      VlForeignWindow content = ContentOf(p);
      p.content = VlRegisterForeignWindow(&content, WindowProc);
      if (p.content) byHandle_[p.content] = xid;
    }
  }

  void Unpublish(Published& p) {
    if (p.content) {
      byHandle_.erase(p.content);
      VlRemoveForeignWindow(p.content);
    }
    byHandle_.erase(p.top);
    VlRemoveForeignWindow(p.top);
  }

  // ---- calls on published windows, carried out on the X windows -------------------
  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CXWindowTracker& self = Instance();
    auto it = self.byHandle_.find(hwnd);
    if (it != self.byHandle_.end() && self.display_) {
      if (self.Carry(it->second, hwnd, message, wParam, lParam)) return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }

  void SendWmMessage(Window w, Atom type, long a0, long a1, long a2) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = a0;
    e.xclient.data.l[1] = a1;
    e.xclient.data.l[2] = a2;
    e.xclient.data.l[3] = 2;  // from a pager-like tool: honoured as the user's wish
    XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }

  // TRUE when the message is handled here (the default procedure is not wanted).
  bool Carry(Window w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool top = published_.count(w) && published_[w].top == hwnd;
    switch (message) {
      case WM_SHOWWINDOW:
        if (!top) return false;
        if (wParam)
          XMapRaised(display_, w);
        else
          XWithdrawWindow(display_, w, DefaultScreen(display_));
        break;
      case WM_WINDOWPOSCHANGED: {
        if (!top) return false;
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        const bool move = !(pos->flags & SWP_NOMOVE), size = !(pos->flags & SWP_NOSIZE) && pos->cx > 0 && pos->cy > 0;
        if (move && size)
          XMoveResizeWindow(display_, w, pos->x, pos->y, unsigned(pos->cx), unsigned(pos->cy));
        else if (move)
          XMoveWindow(display_, w, pos->x, pos->y);
        else if (size)
          XResizeWindow(display_, w, unsigned(pos->cx), unsigned(pos->cy));
        if (!(pos->flags & SWP_NOZORDER) && pos->hwndInsertAfter == HWND_TOP) XRaiseWindow(display_, w);
        XFlush(display_);
        return false;  // the default procedure tells WM_SIZE
      }
      case WM_SIZE:
        if (!top) return false;
        if (wParam == SIZE_MINIMIZED) {
          XIconifyWindow(display_, w, DefaultScreen(display_));
        } else if (ManagedDesktop()) {
          const long add = 1, remove = 0;
          SendWmMessage(w, atoms_[kState], wParam == SIZE_MAXIMIZED ? add : remove, long(atoms_[kMaxVert]),
                        long(atoms_[kMaxHorz]));
        } else if (wParam == SIZE_RESTORED) {
          XMapWindow(display_, w);
        }
        break;
      case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) return false;
        if (ManagedDesktop()) {
          SendWmMessage(w, atoms_[kActive], 2, CurrentTime, 0);
        } else {
          XRaiseWindow(display_, w);
          Checked(display_, [&] { XSetInputFocus(display_, w, RevertToParent, CurrentTime); });
        }
        break;
      case WM_SETTEXT: {
        if (!top || !lParam) return false;
        std::string utf8 = WideToUtf8(reinterpret_cast<LPCWSTR>(lParam));
        XChangeProperty(display_, w, atoms_[kWmName], atoms_[kUtf8], 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
        XStoreName(display_, w, utf8.c_str());
        return false;
      }
      case WM_CLOSE: {
        if (!top) return true;
        Atom* protocols = nullptr;
        int count = 0;
        bool polite = false;
        if (XGetWMProtocols(display_, w, &protocols, &count)) {
          polite = std::find(protocols, protocols + count, atoms_[kDelete]) != protocols + count;
          XFree(protocols);
        }
        if (polite) {
          XEvent e{};
          e.xclient.type = ClientMessage;
          e.xclient.window = w;
          e.xclient.message_type = atoms_[kProtocols];
          e.xclient.format = 32;
          e.xclient.data.l[0] = long(atoms_[kDelete]);
          e.xclient.data.l[1] = CurrentTime;
          XSendEvent(display_, w, False, NoEventMask, &e);
        } else {
          XKillClient(display_, w);
        }
        break;
      }
      default: return false;
    }
    XFlush(display_);
    return true;
  }

  std::mutex lock_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int stopFd_ = -1;
  std::string displayName_;
  // Owned by the tracking thread.
  Display* display_ = nullptr;
  Atom atoms_[kAtomCount] = {};
  std::map<Window, Published> published_;
  std::map<HWND, Window> byHandle_;
};

}  // namespace

std::wstring XClassToWindowClass(const std::string& resName, const std::string& resClass) {
  std::string lower = resClass;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower.rfind("chromium", 0) == 0 || lower.rfind("google-chrome", 0) == 0) return kChromeClass;
  if (!resClass.empty()) return Utf8ToWide(resClass);
  if (!resName.empty()) return Utf8ToWide(resName);
  return L"XWindow";
}

BOOL VlTrackXWindows() { return CXWindowTracker::Instance().Start(); }

void VlStopTrackingXWindows() { CXWindowTracker::Instance().Stop(); }
