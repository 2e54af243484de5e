// The run thread playing the demo case's flow against the local service, with a run module
// that stands in for the test objects, and a window in the test's thread in the dialog's place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/run/runmessages.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "client/web/lumbrel/run/runthread.h"
#include "client/web/lumbrel/run/tests/demo_case.h"
#include "client/web/lumbrel/run/tests/owninterpreters.h"
#include "client/web/lumbrel/run/tests/standinobjects.h"
#include "platform/base/systime.h"
#include "platform/base/wide.h"
#include "platform/user/testing/private_runtime_dir.h"

namespace {

// What the dialog window saw, in order: "<message>:<text or wParam>".
std::vector<std::string> g_seen;
CRunThread* g_run = nullptr;
bool g_passOn = true;  // the probe passes node ends back to the thread, as the dialog does

LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_RUN_MODULE_STEPS:
    case WM_RUN_MODULE_NAME:
      g_seen.push_back(std::to_string(msg) + ":" + WideToUtf8(reinterpret_cast<const wchar_t*>(lParam)));
      return 0;
    case WM_USER_RUN_NEXT:
    case WM_USER_RUN_NODE:
    case WM_USER_RUN_NEXT_CASE:
      g_seen.push_back(std::to_string(msg) + ":" + std::to_string(wParam));
      if (g_passOn) PostThreadMessage(g_run->GetThreadId(), msg, wParam, 0);  // as the dialog passes them on
      return 0;
    case WM_COMMAND:
      if (wParam == IDCANCEL) g_seen.push_back("IDCANCEL");
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* kRunModule =
    "import json, os, sys\n"
    "_fields = sys.argv[1].split(',')\n"
    "_node = _fields[4]\n"
    "_here = os.path.dirname(os.path.abspath(__file__))\n"
    "_do = json.load(open(os.path.join(_here, 'behaviour.json'))).get(_node)\n"
    "print('node', _node, flush=True)\n"
    "with open(os.path.join(_here, 'played.txt'), 'a') as _played:\n"
    "    _played.write('%s %s\\n' % (_node, 'warm' if b'warmstart' in open('/proc/self/cmdline', 'rb').read() else "
    "'cold'))\n"
    "if _do and _do[0] == 'exit': sys.exit(_do[1])\n"
    "if _do and _do[0] == 'missing':\n"
    "    print(\"_ctypes.COMError: (-2147446536, None, ('object not found', 'Error', None, 0, None))\")\n"
    "    sys.exit(1)\n"
    "if _do and _do[0] == 'jump':\n"
    "    print(\"_ctypes.COMError: (-2147446507, None, ('GotoNode:%s:', 'Error', None, 0, None))\" % _do[1])\n"
    "    sys.exit(1)\n" VL_STANDIN_TEST_OBJECTS;

class RunThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    g_passOn = true;
    WriteTestConfig(m_service.BaseUrl());
    CRunConfig::FreeInstance();
    ASSERT_TRUE(CRunConfig::GetInstance()->Load(L"1"));
    m_folder = MakeTempFolder();
    std::ofstream(m_folder + "/run.py") << kRunModule;
    CRunningManager::GetInstance()->SetScriptFolder(m_folder);
    CRunningManager::GetInstance()->SetRunIds(L"1", L"u1");

    SDemoCase demo = FindDemoCase();
    ASSERT_EQ(5u, demo.nodes.size());
    m_caseId = demo.caseId;
    m_flowId = demo.flowId;
    for (const std::wstring& n : demo.nodes) m_nodes.push_back(std::stoi(n));

    WNDCLASS wc{};
    wc.lpfnWndProc = DialogProc;
    wc.lpszClassName = L"RunDialogProbe";
    RegisterClass(&wc);
    m_dialog = CreateWindowEx(0, L"RunDialogProbe", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, m_dialog);
  }
  void TearDown() override {
    DestroyWindow(m_dialog);
    CRunConfig::FreeInstance();
  }

  // A run request of the demo flow's nodes, one case entry per group (the case id of the
  // n-th group is the demo case's plus n).
  std::wstring Request(const std::vector<std::vector<int>>& cases) const {
    std::string entries;
    for (size_t c = 0; c < cases.size(); ++c) {
      std::string list;
      for (int n : cases[c]) list += (list.empty() ? "" : ",") + std::to_string(n);
      entries += std::string(c ? "," : "") + R"({"testcase":)" + std::to_string(std::stoll(m_caseId) + c) +
                 R"(,"testflows":[{"testflow":)" + m_flowId + R"(,"testnodes":[)" + list + "]}]}";
    }
    return Utf8ToWide(R"({"project_id":"1","run_id":"1","user_id":"u1","runcases":[)" + entries + "]}");
  }

  // Plays the request with the given behaviour of the run module per node; the dialog's
  // messages until the thread closes it.
  std::vector<std::string> Play(const std::map<int, std::string>& behaviour, CRunThread& run) {
    return Play(behaviour, run, {m_nodes});
  }
  std::vector<std::string> Play(const std::map<int, std::string>& behaviour, CRunThread& run,
                                const std::vector<std::vector<int>>& cases) {
    std::string json = "{";
    for (const auto& [node, what] : behaviour)
      json += (json.size() > 1 ? "," : "") + ("\"" + std::to_string(node) + "\":" + what);
    std::ofstream(m_folder + "/behaviour.json") << json << "}";
    g_run = &run;
    g_seen.clear();
    run.InitRunDlg(m_dialog);
    EXPECT_TRUE(run.InitRunJson(Request(cases)));
    EXPECT_TRUE(run.Start());
    MSG msg;
    DWORD deadline = GetTickCount() + 120000;
    while ((g_seen.empty() || g_seen.back() != "IDCANCEL") && GetTickCount() < deadline) {
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
      else
        Sleep(5);
    }
    run.Join();
    return g_seen;
  }

  CPrivateRuntimeDir m_runtime{"vl-runthread", 300};
  CTestLog m_log;
  CLocalService m_service{true};
  std::string m_folder, m_caseId, m_flowId;
  std::vector<int> m_nodes;
  HWND m_dialog = nullptr;
};

TEST_F(RunThreadTest, EveryNodeIsPlayedInFlowOrderAndTheDialogClosed) {
  CRunThread run;
  std::vector<std::string> seen = Play({}, run);
  const char* modules[] = {"Log in", "Pick from the list", "Read the orders table", "Write a note in a frame",
                           "Answer a dialog"};
  std::vector<std::string> names;
  for (const std::string& s : seen)
    if (s.rfind("1205:", 0) == 0) names.push_back(s.substr(5));
  EXPECT_EQ(std::vector<std::string>(std::begin(modules), std::end(modules)), names);
  EXPECT_EQ(5, std::count(seen.begin(), seen.end(), "1200:0"));
  EXPECT_EQ("IDCANCEL", seen.back());
  EXPECT_EQ("", run.LastFailure());
}

TEST_F(RunThreadTest, JumpsAndAbnormalEndsOfTheInterpreter) {
  {
    // The first node jumps to the fourth: the second and third are not played.
    CRunThread run;
    std::vector<std::string> seen = Play({{m_nodes[0], "[\"jump\"," + std::to_string(m_nodes[3]) + "]"}}, run);
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), "1201:" + std::to_string(m_nodes[3])));
    EXPECT_EQ(3,
              std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("1205:", 0) == 0; }));
    EXPECT_EQ("", run.LastFailure());
  }
  {
    // A node whose interpreter fails ends the run at once.
    CRunThread run;
    std::vector<std::string> seen = Play({{m_nodes[1], "[\"exit\",5]"}}, run);
    EXPECT_EQ(2,
              std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("1205:", 0) == 0; }));
    EXPECT_NE(std::string::npos, run.LastFailure().find("ended with status 5")) << run.LastFailure();
    EXPECT_EQ("IDCANCEL", seen.back());
  }
  {
    // A jump to a node the run does not play ends it.
    CRunThread run;
    std::vector<std::string> seen = Play({{m_nodes[0], "[\"jump\",987654]"}}, run);
    EXPECT_NE(std::string::npos, run.LastFailure().find("987654")) << run.LastFailure();
    EXPECT_EQ(1,
              std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("1205:", 0) == 0; }));
  }
}

// The first node is played by an interpreter started with the run, each later one by one
// started while the node before played, across a jump too; none is left when the run ends.
TEST_F(RunThreadTest, InterpretersStartedAheadPlayTheNodesAndEndWithTheRun) {
  std::ifstream source(VL_WARMSTART);
  std::ofstream(m_folder + "/warmstart.py") << source.rdbuf();
  CRunningManager::GetInstance()->SetWarmStartDelay(0);
  CRunThread run;
  Play({{m_nodes[0], "[\"jump\"," + std::to_string(m_nodes[3]) + "]"}}, run);
  CRunningManager::GetInstance()->SetWarmStartDelay(CRunningManager::kWarmStartDelayMs);
  EXPECT_EQ("", run.LastFailure());
  std::ifstream played(m_folder + "/played.txt");
  std::stringstream lines;
  lines << played.rdbuf();
  EXPECT_EQ(std::to_string(m_nodes[0]) + " warm\n" + std::to_string(m_nodes[3]) + " warm\n" +
                std::to_string(m_nodes[4]) + " warm\n",
            lines.str());
  EXPECT_EQ(std::vector<pid_t>{}, OwnInterpreters());
  EXPECT_EQ(-1, CRunningManager::GetInstance()->GetRunner().WarmChildId());
}

// The next node is prepared while a node plays; a failure met there belongs to the next node:
// the node playing ends normally, and the next one ends the run with the failure's own text.
TEST_F(RunThreadTest, AFailureMetAheadIsTheNextNodesAsWhenItMeetsItItself) {
  auto names = [](const std::vector<std::string>& seen) {
    return std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("1205:", 0) == 0; });
  };
  CRunThread alone;
  Play({}, alone, {{987654}});
  ASSERT_NE("", alone.LastFailure());
  CRunThread second;
  std::vector<std::string> seen = Play({}, second, {{m_nodes[0], 987654}});
  EXPECT_EQ(1, names(seen));
  EXPECT_EQ(1, std::count(seen.begin(), seen.end(), "1200:0"));
  EXPECT_EQ(alone.LastFailure(), second.LastFailure());
  EXPECT_EQ("IDCANCEL", seen.back());
}

TEST_F(RunThreadTest, AMissingObjectUnderNextCaseSkipsTheRestOfItsCaseOnly) {
  ASSERT_TRUE(CConfig::GetInstance()->SetErrorHandling(2));
  CRunThread run;
  // Two cases: the first node of the first case misses an object; its second node is skipped,
  // the second case is played whole.
  std::vector<std::string> seen =
      Play({{m_nodes[0], "[\"missing\"]"}}, run, {{m_nodes[0], m_nodes[1]}, {m_nodes[2], m_nodes[3]}});
  EXPECT_EQ(1, std::count(seen.begin(), seen.end(), std::to_string(WM_USER_RUN_NEXT_CASE) + ":0"));
  EXPECT_EQ(3, std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.rfind("1205:", 0) == 0; }));
  EXPECT_EQ("IDCANCEL", seen.back());
  EXPECT_EQ("", run.LastFailure());
}

TEST_F(RunThreadTest, ADialogThatNeverPassesANodesEndBackEndsTheRunAsAFailure) {
  g_passOn = false;
  CRunThread run;
  run.SetDialogAnswerBound(300);
  std::vector<std::string> seen = Play({}, run);
  EXPECT_EQ(1, std::count(seen.begin(), seen.end(), "1200:0"));
  EXPECT_EQ("IDCANCEL", seen.back());
  EXPECT_NE(std::string::npos, run.LastFailure().find("did not pass on the end of node " + std::to_string(m_nodes[0])))
      << run.LastFailure();
}

}  // namespace
