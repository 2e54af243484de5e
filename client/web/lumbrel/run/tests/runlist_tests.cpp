#include "client/web/lumbrel/run/runlist.h"

#include <gtest/gtest.h>

namespace {

const char* kTwoFlows =
    R"({"project_id":"7","run_id":"r1","user_id":"u","runcases":[)"
    R"({"testcase":1,"testflows":[{"testflow":10,"testnodes":[100,101]},{"testflow":"11","testnodes":["102",100]}]},)"
    R"({"testcase":2,"testflows":[{"testflow":20,"testnodes":[200]}]}]})";

std::vector<int> PlayAll(CRunList& list) {
  std::vector<int> nodes;
  for (bool more = list.First(); more; more = list.Next()) nodes.push_back(list.Current().node);
  return nodes;
}

TEST(RunList, EntriesInCaseFlowNodeOrderAndCursorMoves) {
  CRunList list;
  std::string error;
  ASSERT_TRUE(list.Parse(kTwoFlows, &error)) << error;
  EXPECT_EQ(L"7", list.ProjectId());
  EXPECT_EQ(L"r1", list.RunId());
  EXPECT_EQ((std::vector<int>{100, 101, 102, 100, 200}), PlayAll(list));
  EXPECT_FALSE(list.Valid());

  // A node that occurs twice: a jump lands on its first occurrence; a repeated node does not
  // send the run back to it.
  ASSERT_TRUE(list.First());
  ASSERT_TRUE(list.ToNode(100));
  EXPECT_EQ(10, list.Current().flow);
  EXPECT_FALSE(list.ToNode(999));
  EXPECT_EQ(100, list.Current().node);

  ASSERT_TRUE(list.NextFlow());
  EXPECT_EQ(102, list.Current().node);
  EXPECT_FALSE(list.IsCaseLastNode());
  ASSERT_TRUE(list.Next());
  EXPECT_TRUE(list.IsCaseLastNode());
  ASSERT_TRUE(list.NextCase());
  EXPECT_EQ(200, list.Current().node);
  EXPECT_TRUE(list.IsCaseLastNode());
  EXPECT_FALSE(list.NextFlow());  // the last flow of the last case
  EXPECT_FALSE(list.Valid());
}

TEST(RunList, RequestsThatNameNoPlayableNodeAreRefused) {
  const char* refused[] = {
      "not json",
      "[]",
      R"({"project_id":"7","run_id":"1"})",
      R"({"project_id":"7","runcases":[]})",
      R"({"project_id":"7","runcases":[{"testcase":1,"testflows":[{"testflow":2,"testnodes":[]}]}]})",
      R"({"project_id":"7","runcases":[{"testcase":1,"testflows":[{"testflow":2,"testnodes":[true]}]}]})",
      R"({"project_id":"7","runcases":[{"testcase":1.5,"testflows":[{"testflow":2,"testnodes":[3]}]}]})",
      R"({"project_id":"7","runcases":[{"testcase":1,"testflows":[{"testflow":"2x","testnodes":[3]}]}]})",
      R"({"project_id":"7","runcases":[{"testcase":1,"testflows":[{"testflow":2,"testnodes":["4294967299"]}]}]})",
      R"({"project_id":"7","runcases":[{"testcase":1,"testflows":{"testflow":2}}]})",
      R"({"project_id":"7,8","runcases":[{"testcase":1,"testflows":[{"testflow":2,"testnodes":[3]}]}]})",
  };
  for (const char* text : refused) {
    CRunList list;
    std::string error;
    EXPECT_FALSE(list.Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_FALSE(list.First());
  }
}

}  // namespace
