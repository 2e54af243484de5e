#include "client/web/lumbrel/run/tests/demo_case.h"

#include <gtest/gtest.h>

#include "client/common/interfmanager/intercommon.h"
#include "client/common/interfmanager/interfmanager.h"
#include "platform/base/wide.h"

Json::Value AskService(const char* code, const CJsonObjectText& body) {
  std::wstring text;
  CServerReply reply;
  EXPECT_TRUE(CInterfManager::GetInstance()->PostData(MakeServerRequest(code, body), text));
  EXPECT_TRUE(reply.Judge(text)) << WideToUtf8(text);
  return reply.GetBody();
}

SDemoCase FindDemoCase() {
  SDemoCase demo;
  Json::Value folders = AskService("GET_CASES", CJsonObjectText().Add("project_id", "1").Add("parent_id", "0"));
  Json::Value cases =
      AskService("GET_CASES", CJsonObjectText().Add("project_id", "1").Add("parent_id", folders[0]["id"].asString()));
  demo.caseId = cases[0]["id"].asString();
  std::vector<std::wstring> flows;
  EXPECT_TRUE(GetCaseFlowIds(Utf8ToWide(demo.caseId), flows));
  if (flows.empty()) return demo;
  demo.flowId = WideToUtf8(flows[0]);
  EXPECT_TRUE(GetFlowNodeIds(flows[0], demo.nodes));
  return demo;
}
