// Where the top viewport lies on the screen, as the extension learns it from real pointer
// moves in headed Chromium: over a frame two deep, and over the top document itself.
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <thread>

#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/tests/browser_environment.h"

namespace {

using calvor_testkit::MovePointerTo;
using calvor_testkit::WaitUntil;
using std::chrono::milliseconds;

Json::Value Viewport() { return Resp(R"({"call":"GetViewportInfo","args":{}})"); }

// The centre of an element in screen pixels, with the viewport at `origin`.
void ScreenCentre(const std::string& layers, const Json::Value& origin, int* x, int* y) {
  Json::Value rect = Resp(R"({"call":"GetElementInfoByLayer","args":{"layers":)" + layers +
                          R"(,"attrs":["abs_x","abs_y","width","height"]}})");
  *x = int(origin["viewportX"].asDouble() + rect["abs_x"].asDouble() + rect["width"].asDouble() / 2);
  *y = int(origin["viewportY"].asDouble() + rect["abs_y"].asDouble() + rect["height"].asDouble() / 2);
}

TEST(HeadedExtension, APointerOverANestedFrameTellsWhereTheTopViewportLies) {
  const Json::Value guess = Viewport();
  ASSERT_EQ(guess["originSource"].asString(), "estimate") << "the pointer crossed the page before the test";

  // Straight onto the middle of the frame two deep, then a step within it: the top document
  // sees neither move (its frame has a border and padding, the inner one a border).
  int x = 0, y = 0;
  ScreenCentre(R"(["//iframe[@id='outer']","//iframe[@id='inner']"])", guess, &x, &y);
  MovePointerTo(x, y);
  std::this_thread::sleep_for(milliseconds(50));
  MovePointerTo(x + 3, y + 2);
  Json::Value fromFrame;
  ASSERT_TRUE(WaitUntil(
      [&] {
        fromFrame = Viewport();
        return fromFrame["originSource"].asString() == "pointer";
      },
      std::chrono::seconds(5)))
      << "a move over the frame left the top viewport's place a guess";

  // Over the top document's own heading the place is the same.
  ScreenCentre(R"(["//h1[@id='caption']"])", fromFrame, &x, &y);
  MovePointerTo(x, y);
  std::this_thread::sleep_for(milliseconds(50));
  MovePointerTo(x + 2, y + 1);
  std::this_thread::sleep_for(milliseconds(300));
  const Json::Value fromTop = Viewport();
  EXPECT_NEAR(fromFrame["viewportX"].asDouble(), fromTop["viewportX"].asDouble(), 1.0);
  EXPECT_NEAR(fromFrame["viewportY"].asDouble(), fromTop["viewportY"].asDouble(), 1.0);
}

}  // namespace
