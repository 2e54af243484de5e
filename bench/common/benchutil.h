#pragma once
// What the benchmarks share: the median of a set of timings, and for the IDE's windows a
// display of their own when there is none, the toolkit and the English language library.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A display of the bench's own (Xvfb) when DISPLAY names none; null when there is one.
inline std::unique_ptr<CPrivateDisplay> DisplayIfNone() {
  return std::getenv("DISPLAY") ? nullptr : std::make_unique<CPrivateDisplay>();
}

// false (told on stderr as `name`) when there is no display or no language library.
inline bool StartIdeBench(const char* name, std::unique_ptr<CPrivateDisplay>* display) {
  *display = DisplayIfNone();
  if (UiEnsureApp() && AfxLoadLanguageLibrary("Vantrel", "en")) return true;
  std::fprintf(stderr, "%s: no display or no language library\n", name);
  return false;
}
