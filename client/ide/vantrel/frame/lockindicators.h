#pragma once
// The keyboard's lock indicators (Caps, Num and Scroll Lock) as the X server's keyboard
// extension names them, read on the IDE's own connection to the display.
#include <memory>

class CLockIndicators {
 public:
  enum ELock { kCaps, kNum, kScroll, kLockCount };
  CLockIndicators();
  ~CLockIndicators();
  // False (after one WARN line) when the display or its keyboard extension is missing.
  bool Available() const;
  // Whether that lock is on now; false when unavailable.
  bool IsOn(ELock lock) const;

 private:
  struct Connection;
  std::unique_ptr<Connection> m_connection;
};
