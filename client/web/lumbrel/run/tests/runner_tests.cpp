// The interpreter process: real python3 scripts, their output, their end, and suspend, resume
// and stop from another thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "client/web/lumbrel/run/tests/owninterpreters.h"
#include "platform/base/wide.h"

namespace {

using namespace std::chrono_literals;

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = MakeTempFolder();
    m_manager->SetScriptFolder(m_folder);
    m_manager->SetRunIds(L"7", L"u9");
    m_manager->SetInterpreter("/usr/bin/python3");
  }
  std::wstring Script(const std::string& body) {
    std::string path = m_folder + "/case.py";
    std::ofstream(path) << body;
    return Utf8ToWide(path);
  }
  // Waits until the output contains `text`.
  bool AwaitOutput(const std::wstring& text) {
    for (int i = 0; i < 500; ++i) {
      if (m_manager->GetOutput().find(text) != std::wstring::npos) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  // Waits until the output has grown past `size` characters.
  bool AwaitLonger(size_t size) {
    for (int i = 0; i < 500; ++i) {
      if (m_manager->GetOutput().size() > size) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  void TearDown() override {
    m_manager->GetRunner().DiscardWarmChild();
    m_manager->SetWarmStartDelay(CRunningManager::kWarmStartDelayMs);
    m_manager->BeginRun();
  }
  // Suspends, resumes and stops a ticking script with a child of its own; `interpreter`, when
  // not 0, is the process expected to play it.
  void SuspendResumeAndStop(pid_t interpreter) {
    // The script starts a child of its own and ticks.
    std::wstring script = Script(
        "import os, subprocess, sys, time\n"
        "child = subprocess.Popen(['sleep', '300'])\n"
        "print('child', child.pid, 'interpreter', os.getpid(), flush=True)\n"
        "i = 0\n"
        "while True:\n"
        "    i += 1; print('tick', i, flush=True); time.sleep(0.02)\n");
    std::thread run([&] { m_manager->Run(nullptr, script, L"1"); });
    ASSERT_TRUE(AwaitOutput(L"tick 3"));
    std::wstring out = m_manager->GetOutput();
    size_t at = out.find(L"child ");
    pid_t child = std::stoi(out.substr(at + 6));
    if (interpreter) EXPECT_NE(std::wstring::npos, out.find(L"interpreter " + std::to_wstring(interpreter) + L"\n"));

    m_manager->Suspend();
    EXPECT_EQ(CRunner::State::Suspended, m_manager->GetRunner().GetState());
    m_manager->Suspend();  // a second suspend changes nothing
    std::this_thread::sleep_for(300ms);
    size_t frozen = m_manager->GetOutput().size();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(frozen, m_manager->GetOutput().size());
    m_manager->Resume();
    EXPECT_EQ(CRunner::State::Running, m_manager->GetRunner().GetState());
    m_manager->Resume();  // resuming a running interpreter changes nothing
    EXPECT_TRUE(AwaitLonger(frozen + 30));

    m_manager->Suspend();
    m_manager->Stop();  // stopping a suspended interpreter
    run.join();
    EXPECT_TRUE(m_manager->WasStopped());
    EXPECT_FALSE(m_manager->GetEnd().exited);
    EXPECT_EQ(SIGKILL, m_manager->GetEnd().signal);
    bool childGone = false;
    for (int i = 0; i < 200 && !childGone; ++i) {
      childGone = kill(child, 0) != 0;
      if (!childGone) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(childGone) << "the script's own child outlived the stop";
    m_manager->Stop();  // nothing runs: nothing happens
    EXPECT_EQ(CRunner::State::Ended, m_manager->GetRunner().GetState());
  }
  CRunningManager* m_manager = CRunningManager::GetInstance();
  std::string m_folder;
};

// Interpreters started ahead of the next node (script/warmstart.py in the script folder).
class WarmStartTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    std::ifstream source(VL_WARMSTART);
    std::ofstream(m_folder + "/warmstart.py") << source.rdbuf();
    m_manager->SetWarmStartDelay(0);
  }
  // Plays a short node, which leaves an interpreter started ahead; its id.
  pid_t Prepare() {
    EXPECT_TRUE(m_manager->Run(nullptr, Script("import time\ntime.sleep(0.3)\n"), L"1"));
    pid_t warm = m_manager->GetRunner().WarmChildId();
    EXPECT_GT(warm, 0);
    return warm;
  }
  // `output` without its first line when that is the script's "pid <id>".
  static std::wstring WithoutPid(const std::wstring& output) {
    return output.compare(0, 4, L"pid ") == 0 ? output.substr(output.find(L'\n') + 1) : output;
  }
  // The output of `body` played in its own script, with "pid <id>" as its first line.
  std::wstring Played(const std::string& body, const std::string& name) {
    std::string path = m_folder + "/" + name;
    std::ofstream(path) << "import os\nprint('pid', os.getpid(), flush=True)\n" << body;
    m_manager->Run(reinterpret_cast<HWND>(intptr_t(77)), Utf8ToWide(path), L"5");
    return m_manager->GetOutput();
  }
};

// A script played by an interpreter started ahead behaves as it does in one started for it:
// the same arguments, environment, folder, module and traceback, output and end.
TEST_F(WarmStartTest, AnAdoptedInterpreterPlaysTheScriptAsAColdOneWould) {
  const struct {
    const char* name;
    const char* body;
  } kScripts[] = {
      {"context.py",
       "import sys\n"
       "print(__name__, __file__, sys.argv, os.getcwd(), os.getpgrp() == os.getpid(), sys.stdin.read() == '', "
       "os.environ.get('PYTHONSAFEPATH'), sys.path[0] == os.environ['PYTHONPATH'], sorted(globals()))\n"
       "sys.stderr.write('to stderr\\n')\n"},
      {"raises.py", "def fail():\n    raise ValueError('boom')\nfail()\n"},
      {"exits.py", "import sys\nprint('leaving')\nsys.exit(3)\n"},
      {"exits_with_text.py", "import sys\nsys.exit('a text')\n"},
      {"syntax.py", "x = (\n"},
  };
  for (const auto& script : kScripts) {
    SCOPED_TRACE(script.name);
    m_manager->SetWarmStartDelay(-1);
    std::wstring cold = Played(script.body, script.name);
    ChildEnd coldEnd = m_manager->GetEnd();
    m_manager->SetWarmStartDelay(0);
    pid_t warm = Prepare();
    std::wstring adopted = Played(script.body, script.name);
    ChildEnd adoptedEnd = m_manager->GetEnd();
    if (adopted.compare(0, 4, L"pid ") == 0)  // the script ran: in the interpreter started ahead
      EXPECT_EQ(0u, adopted.find(L"pid " + std::to_wstring(warm) + L"\n")) << WideToUtf8(adopted);
    EXPECT_EQ(WithoutPid(cold), WithoutPid(adopted));
    EXPECT_NE(warm, m_manager->GetRunner().WarmChildId()) << "the adopted interpreter is still kept";
    EXPECT_EQ(coldEnd.exited, adoptedEnd.exited);
    EXPECT_EQ(coldEnd.code, adoptedEnd.code);
  }
}

// Stop ends the playing interpreter only; the end of the run throws the one started ahead
// away too, and nothing of either is left.
TEST_F(WarmStartTest, TheEndOfTheRunThrowsTheWarmInterpreterAway) {
  pid_t warm = Prepare();
  std::wstring forever = Script("import time\nwhile True: time.sleep(1)\n");
  // Played on this thread: the interpreter it starts ahead ends with the thread that started it.
  std::thread stop([&] {
    std::this_thread::sleep_for(300ms);
    m_manager->GetRunner().Stop();
  });
  m_manager->Run(nullptr, forever, L"2");
  stop.join();
  EXPECT_TRUE(m_manager->WasStopped());
  pid_t next = m_manager->GetRunner().WarmChildId();
  EXPECT_GT(next, 0) << "the node's own stop threw the next interpreter away";
  EXPECT_NE(warm, next);

  m_manager->Stop();
  EXPECT_EQ(-1, m_manager->GetRunner().WarmChildId());
  EXPECT_EQ(std::vector<pid_t>{}, OwnInterpreters());
  // After the run's end a node starts nothing ahead, and a new run does again.
  EXPECT_FALSE(m_manager->Run(nullptr, forever, L"3"));
  EXPECT_EQ(-1, m_manager->GetRunner().WarmChildId());
  m_manager->BeginRun();
  EXPECT_GT(Prepare(), 0);
}

TEST_F(WarmStartTest, SuspendResumeAndStopReachTheAdoptedGroup) {
  SuspendResumeAndStop(Prepare());
  EXPECT_EQ(std::vector<pid_t>{}, OwnInterpreters());
}

// An interpreter started ahead that has died, or was started with another environment, is
// thrown away and the node starts its own, with nothing of it in the node's output.
TEST_F(WarmStartTest, AnUnusableWarmInterpreterFallsBackToAColdStart) {
  pid_t warm = Prepare();
  kill(warm, SIGKILL);
  siginfo_t ended{};
  waitid(P_PID, id_t(warm), &ended, WEXITED | WNOWAIT);  // dead, not yet reaped
  std::wstring out = Played("print('played')\n", "after_death.py");
  EXPECT_EQ(std::wstring::npos, out.find(L"pid " + std::to_wstring(warm) + L"\n"));
  EXPECT_NE(std::wstring::npos, out.find(L"\nplayed\n")) << WideToUtf8(out);
  EXPECT_EQ(0, m_manager->GetEnd().code);

  warm = Prepare();
  setenv("VL_WARM_START_TEST", "changed", 1);
  out = Played("print(os.environ['VL_WARM_START_TEST'])\n", "other_environment.py");
  unsetenv("VL_WARM_START_TEST");
  EXPECT_EQ(std::wstring::npos, out.find(L"pid " + std::to_wstring(warm) + L"\n"));
  EXPECT_NE(std::wstring::npos, out.find(L"\nchanged\n")) << WideToUtf8(out);
  EXPECT_NE(0, kill(warm, 0)) << "the unusable interpreter was left running";

  // Without the bootstrap nothing is started ahead, and what was is thrown away.
  Prepare();
  unlink((m_folder + "/warmstart.py").c_str());
  Played("pass\n", "no_bootstrap.py");
  EXPECT_EQ(-1, m_manager->GetRunner().WarmChildId());
  EXPECT_EQ(std::vector<pid_t>{}, OwnInterpreters());
}

TEST_F(RunnerTest, ArgumentsEnvironmentOutputAndEnd) {
  // The second half of a Chinese character comes in a later write.
  std::wstring script = Script(
      "import os, sys, time\n"
      "print(repr(sys.argv[1:]), os.environ.get('PYTHONSAFEPATH'), os.environ.get('PYTHONPATH'), sys.stdin.read() == "
      "'')\n"
      "out = sys.stdout.buffer\n"
      "out.write('中'.encode()[:1]); out.flush(); time.sleep(0.2)\n"
      "out.write('中'.encode()[1:] + b'\\n'); out.flush()\n"
      "sys.stderr.write('to stderr\\n')\n"
      "sys.exit(3)\n");
  ASSERT_TRUE(m_manager->Run(reinterpret_cast<HWND>(intptr_t(4242)), script, L"15"));
  std::wstring out = m_manager->GetOutput();
  EXPECT_NE(std::wstring::npos,
            out.find(L"['" + Utf8ToWide(m_folder) + L"/,4242,7,u9,15'] 1 " + Utf8ToWide(m_folder) + L" True"))
      << WideToUtf8(out);
  EXPECT_NE(std::wstring::npos, out.find(L"中\n")) << WideToUtf8(out);
  EXPECT_NE(std::wstring::npos, out.find(L"to stderr"));
  ChildEnd end = m_manager->GetEnd();
  EXPECT_TRUE(end.exited);
  EXPECT_EQ(3, end.code);
  EXPECT_EQ(CRunner::State::Ended, m_manager->GetRunner().GetState());

  // Each run starts with an empty output; a script path with a space works.
  std::string spaced = m_folder + "/a b";
  ASSERT_EQ(0, mkdir(spaced.c_str(), 0700));
  std::ofstream(spaced + "/x.py") << "";
  ASSERT_TRUE(m_manager->Run(nullptr, Utf8ToWide(spaced + "/x.py"), L"1"));
  EXPECT_EQ(L"", m_manager->GetOutput());
  EXPECT_TRUE(m_manager->GetEnd().exited);
  EXPECT_EQ(0, m_manager->GetEnd().code);
}

TEST_F(RunnerTest, RunsThatCannotStart) {
  m_manager->SetRunIds(L"7,8", L"u");
  EXPECT_FALSE(m_manager->Run(nullptr, Script("print('never')\n"), L"1"));
  EXPECT_NE(std::wstring::npos, m_manager->GetOutput().find(L"Redirect console error"));
  EXPECT_FALSE(m_manager->GetEnd().started);

  m_manager->SetRunIds(L"7", L"u");
  m_manager->SetInterpreter(m_folder + "/no-python");
  EXPECT_FALSE(m_manager->FindInterpreter());
  EXPECT_FALSE(m_manager->Run(nullptr, Script("print('never')\n"), L"1"));
  EXPECT_NE(std::wstring::npos, m_manager->GetOutput().find(L"Redirect console error"));
  EXPECT_EQ(CRunner::State::Ended, m_manager->GetRunner().GetState());
}

TEST_F(RunnerTest, SuspendResumeAndStopReachTheWholeGroup) { SuspendResumeAndStop(0); }

// A stop that races the interpreter's own end never signals anything else.
TEST_F(RunnerTest, StopRacingTheEndIsHarmless) {
  std::wstring script = Script("pass\n");
  for (int i = 0; i < 200; ++i) {
    m_manager->BeginRun();
    std::thread run([&] { m_manager->Run(nullptr, script, L"1"); });
    m_manager->Stop();
    run.join();
    EXPECT_EQ(CRunner::State::Ended, m_manager->GetRunner().GetState());
  }
}

// A stop while a node is still being prepared ends the interpreter the node then starts; the
// next run starts its interpreters again.
TEST_F(RunnerTest, AStopBeforeTheInterpreterStartsEndsItAsWell) {
  std::wstring forever = Script("import time\nwhile True: time.sleep(1)\n");
  for (int i = 0; i < 50; ++i) {
    m_manager->BeginRun();
    std::thread run([&] { m_manager->Run(nullptr, forever, L"1"); });
    m_manager->Stop();
    run.join();  // would wait for ever if the stop came before the interpreter and was lost
    EXPECT_TRUE(m_manager->WasStopped()) << i;
  }
  m_manager->BeginRun();
  EXPECT_TRUE(m_manager->Run(nullptr, Script("print('again')\n"), L"1"));
  EXPECT_FALSE(m_manager->WasStopped());
}

}  // namespace
