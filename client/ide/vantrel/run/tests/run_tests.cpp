// The run request (its id, its text, a case's flows and nodes as the local service lists them) and
// the temporary case that plays one module.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <memory>
#include <set>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/testing/asktestservice.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/run/modulerun.h"
#include "client/ide/vantrel/run/runrequest.h"
#include "platform/base/wide.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/reslib.h"

namespace {

using service_testing::Ask;
using service_testing::Parse;

TEST(RequestId, TwentyTwoDigitsAndNeverTheSameInOneProcess) {
  std::set<std::wstring> seen;
  for (int i = 0; i < 2000; ++i) {
    std::wstring id = NewRequestId();
    ASSERT_EQ(22u, id.size()) << WideToUtf8(id);
    ASSERT_EQ(std::wstring::npos, id.find_first_not_of(L"0123456789")) << WideToUtf8(id);
    ASSERT_TRUE(seen.insert(id).second) << WideToUtf8(id);
  }
}

TEST(RunRequest, IdsAsTheReaderExpectsAndTheBrowserEscaped) {
  const std::wstring browser = L"chrome\".exe\\";
  std::vector<SCaseRun> cases = {{L"7", {{L"11", {L"21", L"22"}}, {L"12", {}}}}, {L"x9", {}}};
  Json::Value request = Parse(BuildRunRequest(L"1", L"501", L"3", L"2026", &browser, cases));
  EXPECT_EQ("1", request["project_id"].asString());
  EXPECT_EQ("501", request["run_id"].asString());
  EXPECT_EQ("3", request["user_id"].asString());
  EXPECT_EQ("2026", request["request_id"].asString());
  EXPECT_EQ("chrome\".exe\\", request["env"]["browser"].asString());
  const Json::Value& first = request["runcases"][0];
  EXPECT_TRUE(first["testcase"].isIntegral());
  EXPECT_EQ(7, first["testcase"].asInt());
  EXPECT_EQ(11, first["testflows"][0]["testflow"].asInt());
  EXPECT_EQ(22, first["testflows"][0]["testnodes"][1].asInt());
  EXPECT_TRUE(first["testflows"][1]["testnodes"].isArray());
  EXPECT_EQ(0u, first["testflows"][1]["testnodes"].size());
  EXPECT_EQ(0, request["runcases"][1]["testcase"].asInt());  // no digits: case 0

  Json::Value plain = Parse(BuildRunRequest(L"1", L"2", L"3", L"4", nullptr, {}));
  EXPECT_FALSE(plain.isMember("env"));
  EXPECT_TRUE(plain["runcases"].isArray());
  EXPECT_EQ(0u, plain["runcases"].size());
}

// A run that cannot start says why in the language of the library the IDE loaded.
TEST(RunRequest, AnIdThatIsNoNumberIsRefusedInTheUsersLanguage) {
  std::vector<std::wstring> boxes;
  SetMessageBoxAnswerer([&](const MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  const std::pair<const char*, const wchar_t*> languages[] = {{"en", L"Nothing runs: the id \"x9\" is not a number."},
                                                              {"ch", L"未运行：编号“x9”不是数字。"},
                                                              {"jp", L"実行しません：ID「x9」は数値ではありません。"}};
  for (const auto& [language, text] : languages) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(nullptr, library) << language;
    AfxSetResourceHandle(library);
    boxes.clear();
    EXPECT_EQ(L"", BuildIdeRunRequest(L"1", L"1", {L"7", {{L"11", {L"x9"}}}}));
    EXPECT_EQ(std::vector<std::wstring>{text}, boxes) << language;
    ShowRunWarning(kRunNotHandedOver, L"5");
    ASSERT_EQ(2u, boxes.size());
    EXPECT_NE(std::wstring::npos, boxes[1].find(L"5")) << language;
    EXPECT_EQ(std::wstring::npos, boxes[1].find(L"%s")) << language;
    AfxSetResourceHandle(nullptr);
    FreeResourceLibrary(library);
  }
  SetMessageBoxAnswerer(nullptr);
}

class CaseRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
  }
  CLocalService m_service{true};
};

TEST_F(CaseRun, FlowsAndNodesInTheServicesOrderAnEmptyFlowKept) {
  const std::string caseId = "2";  // the demo case
  Json::Value flowBody;
  flowBody["case_id"] = caseId;
  flowBody["name"] = "empty flow";
  flowBody["position"] = "99";
  std::string emptyFlow = Ask("ADD_CASE_FLOW", flowBody)["id"].asString();

  SCaseRun run;
  ASSERT_TRUE(CollectCaseRun(Utf8ToWide(caseId), &run));
  ASSERT_EQ(2u, run.flows.size());
  EXPECT_GE(run.flows[0].nodeIds.size(), 2u);
  EXPECT_EQ(emptyFlow, WideToUtf8(run.flows[1].flowId));
  EXPECT_TRUE(run.flows[1].nodeIds.empty());
  Json::Value nodesBody;
  nodesBody["flow_id"] = WideToUtf8(run.flows[0].flowId);
  Json::Value nodes = Ask("GET_FLOW_NODES", nodesBody);
  ASSERT_EQ(nodes.size(), run.flows[0].nodeIds.size());
  for (Json::ArrayIndex i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(nodes[i]["id"].asString(), WideToUtf8(run.flows[0].nodeIds[i]));
}

TEST(CaseRunFailure, AServiceThatRefusesOrIsDownGivesNoRun) {
  ClearProxyEnvironment();
  CRawHttpServer refusing([](const SRecordedRequest&) {
    return CRawHttpServer::Reply(200, "{\"head\":{\"code\":1,\"msg\":\"no\"},\"body\":[]}");
  });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(refusing.Port()));
  SCaseRun run;
  EXPECT_FALSE(CollectCaseRun(L"2", &run));
  UseShortConnectBackoff();
  WriteTestConfig("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()));
  EXPECT_FALSE(CollectCaseRun(L"2", &run));
}

// The names of the project's top-level cases.
std::vector<std::string> TopCases() {
  Json::Value body;
  body["project_id"] = "1";
  body["parent_id"] = "0";
  std::vector<std::string> names;
  for (const Json::Value& item : Ask("GET_CASES", body)) names.push_back(item["name"].asString());
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(CaseRun, TheTemporaryCaseHoldsTheModulesNodeAndGoesAgain) {
  Json::Value nodeBody;
  nodeBody["id"] = "1";
  const std::string module = Ask("GET_MODULE_ID", nodeBody)["module_id"].asString();
  SModuleRunIds ids;
  ASSERT_TRUE(PrepareModuleRun(L"1", Utf8ToWide(module), &ids));
  EXPECT_TRUE(Has(TopCases(), "temp_case"));
  SCaseRun run;
  ASSERT_TRUE(CollectCaseRun(ids.caseId, &run));
  ASSERT_EQ(1u, run.flows.size());
  EXPECT_EQ(ids.flowId, run.flows[0].flowId);
  EXPECT_EQ(std::vector<std::wstring>{ids.nodeId}, run.flows[0].nodeIds);

  EXPECT_TRUE(CleanupModuleRun(ids));
  EXPECT_FALSE(Has(TopCases(), "temp_case"));
}

TEST_F(CaseRun, ARefusedNodeRemovesTheCaseAndFlowAlreadyMade) {
  SModuleRunIds ids;
  EXPECT_FALSE(PrepareModuleRun(L"1", L"999999", &ids));  // no such module: ADD_FLOW_MODULE is refused
  EXPECT_TRUE(ids.caseId.empty() && ids.flowId.empty() && ids.nodeId.empty());
  EXPECT_FALSE(Has(TopCases(), "temp_case"));
}

TEST(ModuleRunFailure, AnUnreadableReplyIsAFailureAndNothingFollowsIt) {
  ClearProxyEnvironment();
  CRawHttpServer garbage([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "<html>"); });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(garbage.Port()));
  SModuleRunIds ids;
  EXPECT_FALSE(PrepareModuleRun(L"1", L"5", &ids));
  EXPECT_EQ(1u, garbage.Requests().size());
  // Clean-up tries every delete and reports the failure.
  EXPECT_FALSE(CleanupModuleRun({L"7", L"8", L"9"}));
  EXPECT_EQ(5u, garbage.Requests().size());
  EXPECT_NE(std::string::npos, garbage.Requests()[1].body.find("DELETE_NODE_PARAMS"));
}

}  // namespace
