#include "platform/ui/pointergrab.h"

#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <wx/timer.h>

#include "platform/ui/uilog.h"

// A connection of its own: the grab and its events stay apart from the toolkit's. The
// queue is read on the GUI thread by a short timer, so handlers run where the pages live.
class CPointerGrab::Impl : public wxTimer {
 public:
  explicit Impl(CPointerGrab* owner) : owner_(owner) {}
  ~Impl() override { Close(); }

  BOOL Grab() {
    if (!display_) {
      display_ = XOpenDisplay(nullptr);
      if (!display_) return FALSE;
      cursor_ = XCreateFontCursor(display_, XC_hand2);
    }
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    const int status = XGrabPointer(display_, DefaultRootWindow(display_), False, mask, GrabModeAsync, GrabModeAsync,
                                    None, cursor_, CurrentTime);
    XFlush(display_);
    grabbed_ = status == GrabSuccess;
    if (!grabbed_)
      UI_LOG(LOG_LEVEL_WARN, L"the pointer is held by another client (" + std::to_wstring(status) + L")");
    else if (!IsRunning())
      wxTimer::Start(15);
    return grabbed_ ? TRUE : FALSE;
  }

  void Ungrab() {
    if (!display_) return;
    if (grabbed_) XUngrabPointer(display_, CurrentTime);
    grabbed_ = false;
    XSync(display_, True);  // drops what is still queued
  }

  void Close() {
    wxTimer::Stop();
    Ungrab();
    if (display_) {
      if (cursor_) XFreeCursor(display_, cursor_);
      XCloseDisplay(display_);
    }
    display_ = nullptr;
    cursor_ = 0;
  }

  void Notify() override {
    // A handler may stop the grab: read one event at a time and check again.
    while (display_ && grabbed_ && XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == MotionNotify) {
        while (XCheckTypedEvent(display_, MotionNotify, &event)) {
        }  // only the newest point matters
        if (owner_->onMove_) owner_->onMove_(POINT{event.xmotion.x_root, event.xmotion.y_root});
      } else if (event.type == ButtonRelease) {
        if (owner_->onRelease_)
          owner_->onRelease_(int(event.xbutton.button), POINT{event.xbutton.x_root, event.xbutton.y_root});
      }
    }
    if (!grabbed_) wxTimer::Stop();
  }

  bool grabbed_ = false;

 private:
  CPointerGrab* owner_;
  Display* display_ = nullptr;
  Cursor cursor_ = 0;
};

CPointerGrab::CPointerGrab() : impl_(new Impl(this)) {}
CPointerGrab::~CPointerGrab() = default;

BOOL CPointerGrab::Start() { return impl_->grabbed_ ? TRUE : impl_->Grab(); }
void CPointerGrab::Stop() { impl_->Close(); }
BOOL CPointerGrab::IsGrabbed() const { return impl_->grabbed_ ? TRUE : FALSE; }
void CPointerGrab::Suspend() { impl_->Ungrab(); }
BOOL CPointerGrab::Resume() { return Start(); }
