#include "client/ide/vantrel/frame/lockindicators.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include "client/common/log/log.h"

namespace {
const char* const kIndicatorNames[CLockIndicators::kLockCount] = {"Caps Lock", "Num Lock", "Scroll Lock"};
}  // namespace

struct CLockIndicators::Connection {
  Display* display = nullptr;
  Atom names[kLockCount] = {};
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

CLockIndicators::CLockIndicators() {
  int event = 0, error = 0, reason = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  Display* display = XkbOpenDisplay(nullptr, &event, &error, &major, &minor, &reason);
  if (!display) {
    VL_LOG_WARN("the lock indicators stay empty: no display with the keyboard extension (reason " +
                std::to_string(reason) + ")");
    return;
  }
  m_connection = std::make_unique<Connection>();
  m_connection->display = display;
  for (int lock = 0; lock < kLockCount; ++lock)
    m_connection->names[lock] = XInternAtom(display, kIndicatorNames[lock], False);
}

CLockIndicators::~CLockIndicators() = default;

bool CLockIndicators::Available() const { return m_connection != nullptr; }

bool CLockIndicators::IsOn(ELock lock) const {
  if (!m_connection || lock < 0 || lock >= kLockCount) return false;
  Bool on = False;
  return XkbGetNamedIndicator(m_connection->display, m_connection->names[lock], nullptr, &on, nullptr, nullptr) && on;
}
