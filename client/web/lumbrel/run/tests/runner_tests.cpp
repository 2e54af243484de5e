// The interpreter process: real python3 scripts, their output, their end, and suspend, resume
// and stop from another thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/run/runningmanager.h"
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
  CRunningManager* m_manager = CRunningManager::GetInstance();
  std::string m_folder;
};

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

TEST_F(RunnerTest, SuspendResumeAndStopReachTheWholeGroup) {
  // The script starts a child of its own and ticks.
  std::wstring script = Script(
      "import subprocess, sys, time\n"
      "child = subprocess.Popen(['sleep', '300'])\n"
      "print('child', child.pid, flush=True)\n"
      "i = 0\n"
      "while True:\n"
      "    i += 1; print('tick', i, flush=True); time.sleep(0.02)\n");
  std::thread run([&] { m_manager->Run(nullptr, script, L"1"); });
  ASSERT_TRUE(AwaitOutput(L"tick 3"));
  std::wstring out = m_manager->GetOutput();
  size_t at = out.find(L"child ");
  pid_t child = std::stoi(out.substr(at + 6));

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
