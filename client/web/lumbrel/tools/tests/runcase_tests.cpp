// vl-run-case against the local service, with copies of the program and of Lumbrel.so beside
// this test and a run module that stands in for the test objects: it reports a status for
// every step of its node to the service, as the test objects do.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/run/tests/standinobjects.h"

namespace {

// Node behaviour from the environment: VL_TEST_FAIL_NODE names a node whose first step
// fails (status 3); every other step is done (status 1).
const char* kRunModule =
    "import json, os, sys\n"
    "sys.path.insert(0, os.environ['VL_TEST_SCRIPTS_LIB'])\n"
    "import service_auth\n"
    "_node = sys.argv[1].split(',')[4]\n"
    "def _ask(code, **body):\n"
    "    data = json.dumps({'head': {'application': code}, 'body': body}).encode()\n"
    "    with service_auth.urlopen(os.environ['VL_TEST_SERVICE'] + '/interf', data) as r:\n"
    "        return json.load(r)['body']\n"
    "_module = _ask('GET_MODULE_ID', id=_node)['module_id']\n"
    "for _i, _step in enumerate(_ask('GET_MODULE_STEPS', module_id=_module)):\n"
    "    _failed = _i == 0 and _node == os.environ.get('VL_TEST_FAIL_NODE')\n"
    "    _ask('UPDATE_NODE_STEP_STATUS', node_id=_node, step_id=_step['id'], user_id='1',\n"
    "         runtime_status='3' if _failed else '1', runtime_shot='')\n" VL_STANDIN_TEST_OBJECTS;

class RunCase : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* file : {"vl-run-case", "Lumbrel.so"})
      std::filesystem::copy_file(std::string(VL_STAGE_DIR "/") + file, TestProgramFolder() + "/" + file,
                                 std::filesystem::copy_options::overwrite_existing);
    std::filesystem::create_directories(TestProgramFolder() + "/script");
    WriteWholeFile(TestProgramFolder() + "/script/run.py", kRunModule);
  }
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    setenv("VL_TEST_SERVICE", m_service.BaseUrl().c_str(), 1);
  }

  // Runs vl-run-case; its exit status and what it printed.
  int Run(const std::string& arguments, std::string* out) {
    std::string command = "cd '" + TestProgramFolder() + "' && ./vl-run-case " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out->append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  CLocalService m_service{true};
};

TEST_F(RunCase, EveryStepPassedIsExitZeroAndOneFailedStepIsNot) {
  std::string out;
  unsetenv("VL_TEST_FAIL_NODE");
  EXPECT_EQ(0, Run("-p 1 -c 2 -r 501 -u 1", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("24 of 24 steps passed")) << out;
  EXPECT_NE(std::string::npos, out.find("report: " + m_service.BaseUrl() + "/report/")) << out;
  EXPECT_NE(std::string::npos, out.find("node 1 Log in")) << out;

  out.clear();
  setenv("VL_TEST_FAIL_NODE", "3", 1);
  EXPECT_EQ(1, Run("-p 1 -c 2 -r 502 -u 1", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("23 of 24 steps passed")) << out;
  EXPECT_NE(std::string::npos, out.find("failed ")) << out;
  unsetenv("VL_TEST_FAIL_NODE");
}

TEST_F(RunCase, BadSwitchesAndAnUnknownCaseEndWithoutARun) {
  const char* cases[] = {"",   "-p 1 -c 2 -r 1",        "-p 1 -c 2 -r 1 -u 1 extra",
                         "-x", "-p 1 -c abc -r 1 -u 1", "-p 1 -c 999 -r 1 -u 1"};
  for (const char* arguments : cases) {
    std::string out;
    EXPECT_NE(0, Run(arguments, &out)) << arguments;
    EXPECT_EQ(std::string::npos, out.find("steps passed")) << arguments << "\n" << out;
  }
}

// A display that refuses connections for a while (as a server does while it resets after its
// last client left) is waited for; one that never answers is named in the failure.
TEST_F(RunCase, ADisplayThatAnswersLateIsWaitedForAndOneThatNeverDoesIsNamed) {
  int number = 400;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
    ++number;
  const std::string display = ":" + std::to_string(number);
  const char* shared = getenv("DISPLAY");
  const std::string sharedDisplay = shared ? shared : "";
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("VL_TEST_FAIL_NODE");

  // Started only once vl-run-case is under way.
  pid_t server = -1;
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    server = fork();
    if (server == 0) {
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
  });
  std::string out;
  const int status = Run("-p 1 -c 2 -r 503 -u 1", &out);
  late.join();
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
  }
  EXPECT_EQ(0, status) << out;
  EXPECT_NE(std::string::npos, out.find("24 of 24 steps passed")) << out;

  std::string error;
  std::string command = "cd '" + TestProgramFolder() + "' && ./vl-run-case -p 1 -c 2 -r 504 -u 1 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) error.append(buffer, n);
  EXPECT_NE(0, pclose(pipe));
  EXPECT_NE(std::string::npos, error.find("display " + display + " did not accept a connection")) << error;
  setenv("DISPLAY", sharedDisplay.c_str(), 1);
}

}  // namespace
