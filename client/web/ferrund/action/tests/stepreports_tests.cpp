// Step reports leave on their own thread in the order they were made, and the package's
// end waits for the last of them.
#include "client/web/ferrund/action/stepreports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TEST(StepReports, GoOutInTheirOrderOffTheCallersThreadAndFlushWaitsForTheLast) {
  std::mutex lock;
  std::vector<int> sent;
  const std::thread::id caller = std::this_thread::get_id();
  bool offCaller = true;
  for (int round = 0; round < 2; ++round) {  // a report after a flush starts the thread again
    for (int i = 0; i < 5; ++i) {
      step_reports::Post([&, i, round] {
        std::this_thread::sleep_for(std::chrono::milliseconds(i == 0 ? 50 : 1));  // a slow first one
        std::lock_guard<std::mutex> hold(lock);
        offCaller = offCaller && std::this_thread::get_id() != caller;
        sent.push_back(round * 10 + i);
      });
    }
    step_reports::Flush();
    std::lock_guard<std::mutex> hold(lock);
    ASSERT_EQ(sent.size(), size_t(5 * (round + 1)));
  }
  EXPECT_EQ(sent, (std::vector<int>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(offCaller);
  step_reports::Flush();  // nothing queued: returns at once
}

}  // namespace
