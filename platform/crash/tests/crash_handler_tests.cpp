// The crash handler in a child process: the helper it starts and what it is told, the
// signal that ends the process in every case, and the actions it restores.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/crash/crash_handler.h"
#include "platform/crash/testing/sanitizer_skip.h"

namespace fs = std::filesystem;

namespace {

volatile int* g_nowhere = nullptr;

void OnFpe(int) {}

class CrashHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vl-crashhandler-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // A helper that only writes down its arguments.
    helper_ = dir_ / "helper.sh";
    std::ofstream(helper_) << "#!/bin/sh\necho \"$@\" > " << (dir_ / "args").string() << "\n";
    fs::permissions(helper_, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `body` in a child; its wait status.
  template <class F>
  int InChild(F body) {
    pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  fs::path dir_, helper_;
};

TEST_F(CrashHandlerTest, AFaultRunsTheHelperWithItsDetailsThenEndsByTheSignal) {
  SKIP_WHERE_SANITIZERS_TAKE_SIGNALS();
  const std::string base = (dir_ / "program").string();
  const int status = InChild([&] {
    std::string reason;
    if (!VlInstallCrashHandler(helper_.string(), base, &reason)) _exit(2);
    *g_nowhere = 1;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::ifstream in(dir_ / "args");
  std::map<std::string, std::string> args;
  std::string name, value;
  while (in >> name >> value) args[name] = value;
  EXPECT_EQ(args["--signal"], std::to_string(SIGSEGV));
  EXPECT_EQ(args["--addr"], "0");
  EXPECT_EQ(args["--report"], base);
  EXPECT_EQ(args["--pid"], args["--tid"]);  // the main thread faulted
  EXPECT_EQ(std::count(args["--regs"].begin(), args["--regs"].end(), ',') + 1, NGREG);
}

TEST_F(CrashHandlerTest, AMissingHelperIsRefusedAndAHelperThatFailsStillEndsByTheSignal) {
  std::string reason;
  EXPECT_FALSE(VlInstallCrashHandler((dir_ / "absent").string(), "x", &reason));
  EXPECT_NE(reason.find("absent"), std::string::npos) << reason;

  // The helper exists when armed but is gone at the fault.
  const int status = InChild([&] {
    std::string why;
    if (!VlInstallCrashHandler(helper_.string(), "x", &why)) _exit(2);
    fs::remove(helper_);
    raise(SIGABRT);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
}

TEST_F(CrashHandlerTest, RemovingRestoresTheActionsFoundAtInstall) {
  const int status = InChild([&] {
    signal(SIGFPE, OnFpe);
    std::string reason;
    if (!VlInstallCrashHandler(helper_.string(), "x", &reason)) _exit(2);
    if (VlInstallCrashHandler(helper_.string(), "x", &reason)) _exit(3);  // one handler per process
    struct sigaction armed {};
    sigaction(SIGFPE, nullptr, &armed);
    if (armed.sa_handler == OnFpe) _exit(4);
    VlRemoveCrashHandler();
    struct sigaction restored {};
    sigaction(SIGFPE, nullptr, &restored);
    _exit(restored.sa_handler == OnFpe ? 0 : 5);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
