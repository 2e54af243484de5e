// The broker's handle space on its own, with the clock given by the test.
#include "platform/user/winsysd/handle_space.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/user/winuser.h"

namespace {

constexpr ULONGLONG kRest = 1000;

CHandleSpace Space(uint32_t cap = 4096) {
  CHandleSpace::Limits limits;
  limits.perProcess = cap;
  limits.quarantineMs = kRest;
  return CHandleSpace(limits);
}

void Load(CHandleSpace& space, const std::string& text, ULONGLONG now) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string kind;
    ls >> kind;
    space.ReadStateLine(kind, ls, now);
  }
}

}  // namespace

TEST(HandleSpace, AUsedUpBlockRestsThenServesAgainAndItsHolderMayReclaimIt) {
  CHandleSpace space = Space();
  uint32_t n = 0;
  DWORD error = 0;
  uint32_t a = space.Alloc(100, 4, 0, &n, &error);
  ASSERT_EQ(n, 4u);
  // Not every handle named a window yet: the block stays with its process.
  for (uint32_t i = 0; i < 3; ++i) space.WindowAdded(a + 2 * i);
  for (uint32_t i = 0; i < 3; ++i) space.WindowRemoved(a + 2 * i, 0);
  EXPECT_NE(space.Alloc(200, 4, 2 * kRest, &n, &error), a);
  space.WindowAdded(a + 6);
  space.WindowRemoved(a + 6, 10);
  EXPECT_TRUE(space.MayName(100, a));  // its last holder comes back with its windows
  EXPECT_FALSE(space.MayName(200, a));
  space.ProcessGone(100, 20);
  EXPECT_FALSE(space.MayName(200, a));
  EXPECT_NE(space.Alloc(200, 4, 20 + kRest - 1, &n, &error), a);  // still resting
  EXPECT_EQ(space.Alloc(300, 2, 20 + kRest, &n, &error), a);      // split: the first half
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(space.Alloc(300, 4, 20 + kRest, &n, &error), a + 4);  // the rest, smaller than asked
  EXPECT_EQ(n, 2u);
  EXPECT_FALSE(space.MayName(100, a + 4));  // no longer its own
}

TEST(HandleSpace, TheCapAndTheEndOfTheRangeGiveWhatIsLeftThenAReason) {
  CHandleSpace capped = Space(6);
  uint32_t n = 0;
  DWORD error = 0;
  EXPECT_NE(capped.Alloc(1, 4, 0, &n, &error), 0u);
  EXPECT_NE(capped.Alloc(1, 4, 0, &n, &error), 0u);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(capped.Alloc(1, 1, 0, &n, &error), 0u);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  EXPECT_NE(capped.Alloc(2, 1, 0, &n, &error), 0u);  // another process has its own

  CHandleSpace nearEnd = Space();
  Load(nearEnd, "handles " + std::to_string(CHandleSpace::kLast - 6) + "\n", 0);
  EXPECT_EQ(nearEnd.Alloc(1, 8, 0, &n, &error), CHandleSpace::kLast - 6);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(nearEnd.Alloc(1, 1, 0, &n, &error), 0u);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(HandleSpace, FreeBlocksOfTheStateFileRestAnewAndBadLinesAreIgnored) {
  CHandleSpace space = Space();
  Load(space,
       "handles 196608\n"
       "free 131072 16\n"     // good: 0x20000, 16 handles
       "free 131080 4\n"      // overlaps the block before
       "free 131201 2\n"      // odd
       "free 131328 4\n"      // good
       "free 196600 8\n"      // beyond what was handed out
       "free 65536 2\n"       // below the range
       "message 49152 41\n",  // not ours
       0);
  EXPECT_EQ(space.StateLines(), "handles 196608\nfree 131072 16\nfree 131328 4\n");
  uint32_t n = 0;
  DWORD error = 0;
  EXPECT_EQ(space.Alloc(1, 16, kRest - 1, &n, &error), 196608u);  // they rest first
  EXPECT_EQ(space.Alloc(1, 16, kRest, &n, &error), 131072u);
  EXPECT_FALSE(space.MayName(7, 131328));  // free, and no process's own
}

TEST(HandleSpace, HeldBlocksOfTheStateFileGoBackToTheirProcessOrComeBackOnceItIsGone) {
  CHandleSpace before = Space();
  uint32_t n = 0;
  DWORD error = 0;
  uint32_t kept = before.Alloc(100, 4, 0, &n, &error);
  uint32_t lost = before.Alloc(200, 4, 0, &n, &error);
  EXPECT_TRUE(before.Changed());  // a grant reaches the state file before it is given

  CHandleSpace after = Space();
  Load(after, before.StateLines() + "held 131072 2 0\nheld 2147483616 2 7\n", 0);  // no process; beyond the range
  EXPECT_TRUE(after.HasOrphans());
  EXPECT_EQ(after.OrphanHolders(), (std::vector<uint32_t>{100, 200}));
  EXPECT_FALSE(after.MayName(300, kept));  // still its process's
  EXPECT_TRUE(after.MayName(100, kept));   // which comes back with its windows
  EXPECT_EQ(after.OrphanHolders(), (std::vector<uint32_t>{200}));
  after.OrphanHolderGone(200, 10);
  EXPECT_FALSE(after.HasOrphans());
  EXPECT_FALSE(after.MayName(200, lost));
  EXPECT_NE(after.Alloc(300, 4, 10 + kRest - 1, &n, &error), lost);  // it rests first
  EXPECT_EQ(after.Alloc(300, 4, 10 + kRest, &n, &error), lost);
  // What the next broker reads: both blocks held, by their present holders.
  const std::string lines = after.StateLines();
  EXPECT_NE(lines.find("held " + std::to_string(kept) + " 4 100\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("held " + std::to_string(lost) + " 4 300\n"), std::string::npos) << lines;
}
