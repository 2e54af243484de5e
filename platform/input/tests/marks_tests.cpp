// The injected-event marker: which announcement an injected event takes, on a clock of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/input/marks.h"

namespace {

using vl_input::CExtraInfoMatcher;
using vl_input::InputKind;
using namespace std::chrono_literals;

std::chrono::steady_clock::time_point g_now;
std::chrono::steady_clock::time_point TestClock() { return g_now; }

// One step of a scenario: at `ms`, announce `extra` for (kind, detail), or take the extra
// information of an injected (kind, detail) event and expect `extra`.
struct Step {
  int ms;
  bool announce;
  InputKind kind;
  int detail;
  ULONG_PTR extra;
};

}  // namespace

TEST(ExtraInfoMatcher, AnEventTakesOnlyALiveAnnouncementOfItsKindAndDetail) {
  const InputKind down = InputKind::ButtonDown, up = InputKind::ButtonUp, key = InputKind::KeyDown;
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"same kind and button", {{0, true, down, 1, 911}, {10, false, down, 1, 911}}},
      {"another button of the same kind",
       {{0, true, down, 1, 911}, {10, false, down, 3, 0}, {20, false, down, 1, 911}}},
      {"another key of the same kind", {{0, true, key, 38, 77}, {10, false, key, 39, 0}, {20, false, key, 38, 77}}},
      {"another kind with the same detail", {{0, true, down, 1, 911}, {10, false, up, 1, 0}}},
      {"used up once taken", {{0, true, down, 1, 911}, {10, false, down, 1, 911}, {20, false, down, 1, 0}}},
      {"oldest first",
       {{0, true, down, 1, 5}, {5, true, down, 1, 6}, {10, false, down, 1, 5}, {15, false, down, 1, 6}}},
      {"alive at 2 s", {{0, true, down, 1, 911}, {2000, false, down, 1, 911}}},
      {"expired after 2 s", {{0, true, down, 1, 911}, {2001, false, down, 1, 0}}},
      {"an expired one does not shadow a live one",
       {{0, true, key, 38, 1}, {1500, true, key, 38, 2}, {2500, false, key, 38, 2}, {2600, false, key, 38, 0}}},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::time_point() + 1h;
    CExtraInfoMatcher matcher(&TestClock);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      g_now = start + std::chrono::milliseconds(s.ms);
      if (s.announce)
        matcher.Add(s.kind, s.detail, s.extra);
      else
        EXPECT_EQ(matcher.Take(s.kind, s.detail), s.extra) << c.what << ", step " << i;
    }
  }
}
