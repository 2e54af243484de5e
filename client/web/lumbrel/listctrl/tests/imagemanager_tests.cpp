// The animated picture's pace: frames stay for their own delays on the 70-ms tick, the
// redraw is asked every tick, and pictures that cannot animate show their first frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

#include "client/web/lumbrel/listctrl/imagemanager.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

const std::string kData = VL_SOURCE_DIR "/client/web/lumbrel/listctrl/tests/data/";
using Clock = std::chrono::steady_clock;

struct Recorded {
  std::vector<std::pair<Clock::time_point, int>> calls;  // every redraw: when, which frame
};

Recorded Play(const std::string& file, int ms, ImageManager* manager) {
  Recorded r;
  EXPECT_TRUE(manager->Load(kData + file, [&r](int frame) { r.calls.emplace_back(Clock::now(), frame); })) << file;
  UiTestPump(ms);
  manager->Stop();
  return r;
}

TEST(ImageManager, EachFrameStaysForItsDelayOnTheTick) {
  ASSERT_TRUE(UiEnsureApp());
  ImageManager manager;
  Recorded r = Play("pace.gif", 3300, &manager);
  EXPECT_EQ((std::vector<long>{100, 200, 300, 0}), manager.Delays());

  // How long each frame was shown: from the redraw that first showed it to the one that
  // showed the next; the median over the cycles played.
  std::map<int, std::vector<double>> shown;
  for (size_t i = 1, start = 0; i < r.calls.size(); ++i) {
    if (r.calls[i].second == r.calls[i - 1].second) continue;
    if (start > 0)
      shown[r.calls[i - 1].second].push_back(
          std::chrono::duration<double, std::milli>(r.calls[i].first - r.calls[start].first).count());
    start = i;
  }
  const std::map<int, double> expected = {{0, 140}, {1, 210}, {2, 350}, {3, 70}};
  for (const auto& [frame, ms] : expected) {
    std::vector<double>& times = shown[frame];
    ASSERT_GE(times.size(), 2u) << "frame " << frame;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    EXPECT_NEAR(ms, times[times.size() / 2], 20) << "frame " << frame;
  }
  // The redraw is asked on every tick, also when the frame stays.
  const double played = std::chrono::duration<double, std::milli>(r.calls.back().first - r.calls.front().first).count();
  EXPECT_GE(static_cast<double>(r.calls.size()), played / ImageManager::kTickMs * 0.8);
  EXPECT_EQ(2, ImageManager::TicksFor(100));
  EXPECT_EQ(5, ImageManager::TicksFor(300));
  EXPECT_EQ(1, ImageManager::TicksFor(0));
  EXPECT_EQ(1, ImageManager::TicksFor(-1));
}

TEST(ImageManager, PicturesThatCannotAnimateShowTheirFirstFrame) {
  ASSERT_TRUE(UiEnsureApp());
  for (const char* file : {"oneframe.gif", "nodelay.gif", "damaged.gif"}) {
    ImageManager manager;
    Recorded r = Play(file, 400, &manager);
    ASSERT_FALSE(manager.Frames().empty()) << file;
    EXPECT_EQ(0, manager.CurrentFrame()) << file;
    for (const auto& call : r.calls) EXPECT_EQ(0, call.second) << file;
  }
  ImageManager missing;
  EXPECT_FALSE(missing.Load(kData + "make_gifs.py", [](int) {}));
  EXPECT_FALSE(missing.Load(kData + "absent.gif", [](int) {}));
}

}  // namespace
