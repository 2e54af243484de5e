#pragma once
// Tests that move the pointer or type run on a virtual display of their own, so they
// neither disturb nor are disturbed by other tests sharing the session's display.
#include <sys/types.h>

#include <string>

class CPrivateDisplay {
 public:
  // Starts Xvfb (a screen of that size, 24 bits) on a free display number and points DISPLAY
  // at it; the previous DISPLAY comes back when the object goes.
  explicit CPrivateDisplay(int width = 1280, int height = 1024);
  ~CPrivateDisplay();
  bool ok() const { return pid_ > 0; }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string previous_;
  bool hadPrevious_ = false;
};
