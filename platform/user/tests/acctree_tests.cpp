// The accessible-object list a window's program sends: texts survive whole, and a damaged
// list ends where it stops making sense.
#include <gtest/gtest.h>

#include "platform/user/acctree.h"

TEST(AccTree, TextsWithBreaksTabsAndBackslashesSurvive) {
  std::vector<VlAccNode> nodes = {
      {-1, 10, 0, L"", L""}, {0, 60, 0, L"Tab Row", L""}, {1, 37, 7, L"a\tb\\n", L"标题\nhttp://x/\\path\r"}};
  std::vector<VlAccNode> back = VlParseAccTree(VlFormatAccTree(nodes));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].parent, 1);
  EXPECT_EQ(back[2].role, 37);
  EXPECT_EQ(back[2].key, 7);
  EXPECT_EQ(back[2].name, L"a\tb\\n");
  EXPECT_EQ(back[2].description, L"标题\nhttp://x/\\path\r");
}

TEST(AccTree, DamagedListEndsAtTheFirstBadLine) {
  const struct {
    const wchar_t* text;
    size_t kept;
  } cases[] = {
      {L"-1\t10\t0\troot\t\n0\t37\t1\ttab\t\n", 2},
      {L"0\t10\t0\troot\t\n", 0},                           // the root names a parent
      {L"-1\t10\t0\troot\t\n1\t37\t1\tself\t\n", 1},        // a parent that does not come first
      {L"-1\t10\t0\troot\t\n0\t37\tx\ttab\t\n", 1},         // a key that is no number
      {L"-1\t10\t0\troot\t\n0\t37\t1\n", 1},                // fields missing
      {L"-1\t10\t0\troot\t\n0\t99999999999\t1\ta\t\n", 1},  // out of range
  };
  for (const auto& c : cases) EXPECT_EQ(VlParseAccTree(c.text).size(), c.kept) << c.text;
}
