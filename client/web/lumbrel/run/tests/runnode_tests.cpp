// One node of the demo case against the local service: its module and steps, the parameters
// its settings give them, and the run script and running XML file written for it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <json/writer.h>

#include <fstream>
#include <sstream>

#include "client/common/cxml/xml.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/run/runthread.h"
#include "client/web/lumbrel/run/tests/demo_case.h"
#include "platform/base/wide.h"

namespace {

std::string ReadFile(const std::wstring& path) {
  std::ifstream in(WideToUtf8(path), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RunNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
  }
  CTestLog m_log;
  CLocalService m_service{true};
};

TEST_F(RunNodeTest, TheLoginNodeBecomesAScriptAndItsDescriptions) {
  std::vector<std::wstring> nodes = FindDemoCase().nodes;
  ASSERT_EQ(5u, nodes.size());
  CRunThread run;
  std::wstring moduleId, moduleName;
  ASSERT_TRUE(run.GetModuleID(nodes[0], moduleId));
  ASSERT_TRUE(run.GetModuleName(moduleId, moduleName));
  EXPECT_EQ(L"Log in", moduleName);
  std::vector<StepData> steps;
  ASSERT_TRUE(run.GetSteps(moduleId, steps));
  ASSERT_EQ(8u, steps.size());
  EXPECT_EQ(L"Set", steps[1].methodName);
  EXPECT_EQ(L"Js输入", steps[1].displayName);
  EXPECT_EQ(L"username", steps[1].name);

  ASSERT_TRUE(run.UpdateSteps(nodes[0], steps)) << run.LastFailure();
  const std::wstring base = Utf8ToWide(m_service.BaseUrl());
  EXPECT_EQ(L"\"" + base + L"/demo/login.html\"", steps[0].params);  // an input of type 0: the literal
  EXPECT_EQ(L"1,", steps[1].params.substr(0, 2));                    // from the data table
  EXPECT_EQ(L"", steps[3].params);
  EXPECT_EQ(L"10", steps[4].params);
  EXPECT_EQ(L"\"outertext\",", steps[5].params.substr(0, 12));
  EXPECT_NE(std::wstring::npos, steps[5].params.find(L",\"Welcome, tester\","));
  EXPECT_EQ(L"\"outertext\",0,", steps[6].params.substr(0, 14));

  std::wstring script, xml;
  ASSERT_TRUE(run.CreateRunningScript(steps, script)) << run.LastFailure();
  std::string text = ReadFile(script);
  const std::string header =
      "#!/usr/bin/env python\r\n##### coding:utf8\r\nimport sys\r\nsys.path.append(sys.argv[1].split(',')[0])\r\n"
      "from run import *\r\n";
  ASSERT_EQ(header, text.substr(0, header.size()));
  const std::string end = "\r\nEndScript()\r\n";
  EXPECT_EQ(end, text.substr(text.size() - end.size()));
  EXPECT_NE(std::string::npos, text.find("\r\nBrowser(\"Demo\").Page(\"Login\").WebButton(\"login\").SimuClick()\r\n"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("Browser(\"Demo\").Open(\"" + m_service.BaseUrl() + "/demo/login.html\")\r\n"));
  struct stat st;
  ASSERT_EQ(0, stat(WideToUtf8(script).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  ASSERT_EQ(0, stat(run.RunFolder().c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);

  ASSERT_TRUE(run.CreateRunningXml(steps, script, xml)) << run.LastFailure();
  EXPECT_EQ(script.substr(0, script.size() - 3) + L".xml", xml);
  CXml doc;
  ASSERT_TRUE(doc.Open(xml));
  EXPECT_EQ(L"Root", doc.GetRoot()->GetName());
  EXPECT_EQ(8, doc.SelectNodes(L"/Root/Object")->GetCount());
  EXPECT_EQ(L"6.0", doc.GetRoot()->GetAttribute(L"version"));
  ASSERT_EQ(0, stat(WideToUtf8(xml).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);  // as private as the script it describes

  // The run's folder goes with the run.
  std::string folder = run.RunFolder();
  run.RemoveRunFolder();
  EXPECT_NE(0, stat(folder.c_str(), &st));
}

// Whatever the user configured reaches the step's method exactly, and cannot become code.
TEST_F(RunNodeTest, ConfiguredValuesReachTheMethodExactly) {
  std::vector<std::wstring> nodes = FindDemoCase().nodes;
  CRunThread run;
  std::wstring moduleId;
  std::vector<StepData> steps;
  ASSERT_TRUE(run.GetModuleID(nodes[0], moduleId));
  ASSERT_TRUE(run.GetSteps(moduleId, steps));
  const std::string hostile = "say \"hi\" C:\\dir\\ %s {0}\n中文 \"); import os #";
  AskService("UPDATE_STEP_INPUT_CONFIG", CJsonObjectText()
                                             .Add("node_id", nodes[0])
                                             .Add("step_id", steps[2].stepId)
                                             .Add("input_type", "0")
                                             .Add("dt_id", "-1")
                                             .Add("constant", hostile));
  ASSERT_TRUE(run.UpdateSteps(nodes[0], steps)) << run.LastFailure();
  std::wstring script;
  ASSERT_TRUE(run.CreateRunningScript(steps, script));

  // A run module that prints every call it receives.
  std::ofstream(run.RunFolder() + "/run.py")
      << "import sys\n"
         "class O:\n"
         "    def __init__(self, *a): pass\n"
         "    def __getattr__(self, name):\n"
         "        if name[0].isupper() and name not in "
         "('Set','Open','SimuClick','CheckExist','CheckProperty','Output'):\n"
         "            return O\n"
         "        def call(*args):\n"
         "            sys.stdout.buffer.write(repr((name,) + args).encode('utf-8') + b'\\n')\n"
         "        return call\n"
         "Browser = O\n"
         "def EndScript(): print('end')\n";
  std::string command = "/usr/bin/python3 '" + WideToUtf8(script) + "' '" + run.RunFolder() + ",0,1,u,1'";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(nullptr, p);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  EXPECT_EQ(0, pclose(p)) << out;
  EXPECT_NE(std::string::npos, out.find("('Set', 'say \"hi\" C:\\\\dir\\\\ %s {0}\\n中文 \"); import os #')")) << out;
  EXPECT_EQ(std::string::npos, out.find("import os\n"));
  EXPECT_EQ("end\n", out.substr(out.size() - 4));  // the script's last call
}

// A Key step's recorded "first|second" becomes two literals, the bar in neither.
TEST(KeySteps, RecordedParamsSplitAtTheFirstBar) {
  const struct {
    const wchar_t* recorded;
    const wchar_t* params;
  } cases[] = {
      {L"Ctrl|A", L"\"Ctrl\",\"A\""},
      {L"Enter", L"\"\",\"Enter\""},
      {L"a|b|c", L"\"a\",\"b|c\""},
  };
  for (const auto& c : cases) {
    StepData step;
    step.methodName = L"Key";
    step.params = c.recorded;
    std::vector<StepData> steps{step};
    CRunThread run;
    ASSERT_TRUE(run.UpdateSteps(L"1", steps));
    EXPECT_EQ(std::wstring(c.params), steps[0].params) << WideToUtf8(c.recorded);
  }
}

// A refused or unreadable reply ends the node with its reason; so does a method name that is
// not a name.
TEST_F(RunNodeTest, RefusalsUnreadableRepliesAndBadMethodsEndTheNode) {
  struct {
    const char* reply;
    const char* reason;
  } cases[] = {
      {R"({"head":{"code":5,"msg":"no such node"},"body":{}})", "refused GET_MODULE_ID: no such node"},
      {"<html>proxy error</html>", "GET_MODULE_ID could not be read"},
      {"", "GET_MODULE_ID could not be read"},
  };
  for (const auto& c : cases) {
    CRawHttpServer server([&](const SRecordedRequest&) { return CRawHttpServer::Reply(200, c.reply); });
    WriteTestConfig(server.Url(""));
    CRunThread run;
    std::wstring moduleId = L"untouched";
    EXPECT_FALSE(run.GetModuleID(L"1", moduleId));
    EXPECT_EQ(L"untouched", moduleId);
    EXPECT_NE(std::string::npos, run.LastFailure().find(c.reason)) << run.LastFailure();
  }

  // A method that is not a name, and an object text that would start a line of its own.
  const struct {
    const char* object;
    const char* method;
    const char* reason;
  } badSteps[] = {
      {"Browser(%22b%22).", "Set(1);import os;x", "no identifier"},
      {"Browser(%22b%22).", "", "no identifier"},
      {"Browser(%22b%22).", "Sét", "no identifier"},
      {"Browser(%22b%22).\nimport os;x.", "Set", "holds a line break"},
      {"Browser(%22b%22).\rimport os;x.", "Set", "holds a line break"},
  };
  for (const auto& c : badSteps) {
    Json::Value body;
    body["object"] = c.object;
    body["method_en"] = c.method;
    body["params"] = "";
    std::string reply = "{\"head\":{\"code\":0},\"body\":" + Json::writeString(Json::StreamWriterBuilder(), body) + "}";
    CRawHttpServer server([&](const SRecordedRequest&) { return CRawHttpServer::Reply(200, reply); });
    WriteTestConfig(server.Url(""));
    CRunThread run;
    StepData step;
    step.stepId = L"4";
    std::wstring script;
    EXPECT_FALSE(run.CreateRunningScript({step}, script)) << c.object << c.method;
    EXPECT_NE(std::string::npos, run.LastFailure().find(c.reason)) << run.LastFailure();
  }
}

}  // namespace
