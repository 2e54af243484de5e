// A press recorded on a native button replays: the desktop fixture stands for the browser's
// program; its OK button's step, read as the recording window reads it, is added to a module of
// the local service as the action editor adds it, and the run path writes the module's script
// and plays it in python3 with the real desktop objects. The fixture sees the button pressed and
// the run's window hears the step passed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/stepaction/runningstatus.h"
#include "client/ide/vantrel/action/steprequests.h"
#include "client/web/lumbrel/record/recordstep.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "client/web/lumbrel/run/runthread.h"
#include "client/web/lumbrel/run/tests/demo_case.h"
#include "client/web/tindral/nativebutton.h"
#include "client/web/tindral/tests/recorder_testkit.h"
#include "client/win/wincommon/testing/nativewindows.h"
#include "platform/base/wide.h"
#include "platform/com/smartptr.h"
#include "platform/input/testing/private_display.h"
#include "platform/user/winuser.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_statuses;  // WM_SET_RUNNING_STATUS messages the run's window took

LRESULT RunWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SET_RUNNING_STATUS) g_statuses.emplace_back(wParam, lParam);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

using recorder_testkit::PumpFor;

// The desktop fixture with its output in a file, its window handles by control id.
struct SFixture {
  pid_t pid = -1;
  std::string folder = MakeTempFolder();
  std::map<int, HWND> handles;
  std::string Out() const { return ReadWholeFile(folder + "/out"); }
  bool Start() {
    const std::string handlesFile = folder + "/handles";
    setenv("VL_FIXTURE_HANDLES", handlesFile.c_str(), 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(DESKTOP_FIXTURE), nullptr};
    const bool started = posix_spawn(&pid, DESKTOP_FIXTURE, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("VL_FIXTURE_HANDLES");
    for (int i = 0; started && i < 300 && Out().find("ready\n") == std::string::npos; ++i) PumpFor(100);
    std::istringstream lines(ReadWholeFile(handlesFile));
    int id = 0;
    long handle = 0;
    while (lines >> id >> handle) handles[id] = LongToHwnd(handle);
    return started && handles.count(1003);
  }
  ~SFixture() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

class NativeButtonRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    ASSERT_TRUE(m_display.ok());
    WriteTestConfig(m_service.BaseUrl());
    // The desktop servers beside this program read its configuration; the run's interpreter
    // creates them through a registry of this test's own.
    const std::string folder = TestProgramFolder();
    for (const char* server : {"Ferrund.so", "Mestrel.so", "Osprel.so"})
      fs::copy_file(std::string(VL_STAGE_DIR "/") + server, folder + "/" + server,
                    fs::copy_options::overwrite_existing);
    for (const char* linked : {"script", "rc", "Calvor.so", "vl_chrome_extention", "ObjectIdentification.xml"}) {
      fs::remove(folder + "/" + linked);
      fs::create_symlink(std::string(VL_STAGE_DIR "/") + linked, folder + "/" + linked);
    }
    fs::create_directories(folder + "/cache");
    m_registry = folder + "/registry.json";
    fs::remove(m_registry);
    setenv("VL_REGISTRY_FILE", m_registry.c_str(), 1);
    for (const char* server : {"Ferrund.so", "Mestrel.so", "Osprel.so"})
      ASSERT_EQ(0, std::system((std::string(REGSVR " -s ") + folder + "/" + server + " >/dev/null").c_str()));
    WNDCLASS wc = {};
    wc.lpfnWndProc = RunWindowProc;
    wc.lpszClassName = L"VlNativeRunWindow";
    RegisterClass(&wc);
  }

  CPrivateDisplay m_display;
  CLocalService m_service{true};
  std::string m_registry;
};

TEST_F(NativeButtonRun, TheFixturesOkRecordedIsStoredAndPlaysItsClick) {
  SFixture fixture;
  ASSERT_TRUE(fixture.Start()) << fixture.Out();
  CComPtr<IStandardWindows> windows;
  ASSERT_EQ(S_OK, wincommon_testing::MakeStandardWindows((TestProgramFolder() + "/Osprel.so").c_str(), &windows));

  // The recorder's row for a press on OK.
  const std::vector<NativeStep> recorded =
      NativeButtonSteps(windows, fixture.handles[1003], {Utf8ToWide(DESKTOP_FIXTURE)});
  ASSERT_EQ(1u, recorded.size());
  EXPECT_EQ(L"SimuClick()", recorded[0].text);
  StepData step;
  ASSERT_EQ(RecordedStep::kRead,
            ReadRecordedStep(recorded[0].xml, recorded[0].text, TestProgramFolder() + "/cache", step));
  EXPECT_EQ(L"WinButton", step.className);

  // Into a new module of the demo project, and the module into the demo flow.
  const std::string module = AskService("ADD_MODULE", CJsonObjectText()
                                                          .Add("project_id", "1")
                                                          .Add("parent_id", "0")
                                                          .Add("type", "0")
                                                          .Add("name", "native press")
                                                          .Add("position", "99"))["id"]
                                 .asString();
  ASSERT_FALSE(module.empty());
  CStepRequests requests(Utf8ToWide(module), TestProgramFolder());
  const std::wstring stepId = requests.AddStep(&step);
  ASSERT_FALSE(stepId.empty());
  const SDemoCase demo = FindDemoCase();
  const std::string node = AskService("ADD_FLOW_MODULE", CJsonObjectText()
                                                             .Add("flow_id", demo.flowId)
                                                             .Add("module_id", module)
                                                             .Add("pos_x", "0")
                                                             .Add("pos_y", "0")
                                                             .Add("color", "0"))["id"]
                               .asString();

  // The run path: the node's steps read back, its script and object file written, played.
  CRunThread run;
  std::wstring moduleId;
  ASSERT_TRUE(run.GetModuleID(Utf8ToWide(node), moduleId));
  std::vector<StepData> steps;
  ASSERT_TRUE(run.GetSteps(moduleId, steps));
  ASSERT_EQ(1u, steps.size());
  ASSERT_TRUE(run.UpdateSteps(Utf8ToWide(node), steps)) << run.LastFailure();
  std::wstring script, xml;
  ASSERT_TRUE(run.CreateRunningScript(steps, script)) << run.LastFailure();
  ASSERT_TRUE(run.CreateRunningXml(steps, script, xml)) << run.LastFailure();
  const std::string text = ReadWholeFile(WideToUtf8(script));
  EXPECT_TRUE(std::regex_search(text, std::regex("\\.WinButton\\(\"[^\"]+\"\\)\\.SimuClick\\(\\)\r\n"))) << text;

  HWND runWindow =
      CreateWindow(L"VlNativeRunWindow", L"run", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CRunningManager* manager = CRunningManager::GetInstance();
  manager->SetRunIds(L"1", L"1");
  ASSERT_TRUE(manager->Run(runWindow, script, Utf8ToWide(node)));
  const std::wstring id = stepId;
  auto passed = [&] {
    for (const auto& [wParam, lParam] : g_statuses)
      if (std::to_wstring(wParam) == id && lParam == static_cast<LPARAM>(EStepStatus::Done)) return true;
    return false;
  };
  for (int i = 0; i < 600 && !(passed() && fixture.Out().find("button 1003") != std::string::npos); ++i) PumpFor(100);
  EXPECT_TRUE(passed()) << WideToUtf8(manager->GetOutput());
  EXPECT_NE(std::string::npos, fixture.Out().find("button 1003\n")) << fixture.Out();
  DestroyWindow(runWindow);
  run.RemoveRunFolder();
}

}  // namespace
