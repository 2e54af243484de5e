// GetCaseFlowIds and GetFlowNodeIds against a loopback service.
#include "client/common/interfmanager/intercommon.h"

#include <gtest/gtest.h>

#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"

namespace {

class InterCommonTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearProxyEnvironment(); }
  void Serve(const std::string& reply) {
    m_server = std::make_unique<CRawHttpServer>(
        [reply](const SRecordedRequest&) { return CRawHttpServer::Reply(200, reply); });
    WriteTestConfig(m_server->Url(""));
  }
  CTestLog m_log;
  std::unique_ptr<CRawHttpServer> m_server;
};

TEST_F(InterCommonTest, IdsAreAppendedInOrderSkippingElementsWithoutOne) {
  Serve(
      "{\"head\":{\"code\":0},\"body\":[{\"id\":\"11\",\"name\":\"a\"},{\"id\":null},{\"name\":\"no id\"},"
      "{\"id\":\"12\"},{\"id\":13}]}");
  std::vector<std::wstring> ids = {L"old"};
  EXPECT_TRUE(GetCaseFlowIds(L"5", ids));
  EXPECT_EQ((std::vector<std::wstring>{L"old", L"11", L"12", L"13"}), ids);
  EXPECT_EQ("{\"head\":{\"application\":\"GET_CASE_FLOWS\"},\"body\":{\"case_id\":\"5\"}}",
            m_server->Requests().at(0).body);

  ids.clear();
  EXPECT_TRUE(GetFlowNodeIds(L"6", ids));
  EXPECT_EQ("{\"head\":{\"application\":\"GET_FLOW_NODES\"},\"body\":{\"flow_id\":\"6\"}}",
            m_server->Requests().at(1).body);
  EXPECT_EQ(3u, ids.size());
}

TEST_F(InterCommonTest, EmptyListsRefusalsAndUnreadableReplies) {
  struct SCase {
    const char* reply;
    BOOL result;
  };
  const SCase cases[] = {
      {"{\"head\":{\"code\":0},\"body\":[]}", TRUE},
      {"{\"head\":{\"code\":0},\"body\":null}", TRUE},
      {"{\"head\":{\"code\":1,\"msg\":\"no such case\"},\"body\":[{\"id\":\"1\"}]}", FALSE},
      {"not json", FALSE},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.reply);
    Serve(c.reply);
    std::vector<std::wstring> ids;
    EXPECT_EQ(c.result, GetCaseFlowIds(L"5", ids));
    EXPECT_TRUE(ids.empty());
  }
  EXPECT_EQ(1, m_log.Count("no such case"));
}

}  // namespace
