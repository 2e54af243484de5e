// A run ends with the program that hosts it, however that program ends: its interpreter
// (the parent-death signal) and the browser a node started (the host's process group),
// and with them the port the node served.
#include <gtest/gtest.h>

#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "client/common/interfmanager/testing/testenv.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// The state letter and process group of a process; false when it does not exist.
bool ProcessState(pid_t pid, char* state, pid_t* group) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream rest(text.substr(close + 2));
  pid_t parent = 0;
  return bool(rest >> *state >> parent >> *group);
}

bool Alive(pid_t pid) {
  char state = 0;
  pid_t group = 0;
  return ProcessState(pid, &state, &group) && state != 'Z' && state != 'X';
}

// The living processes of a process group.
int GroupMembers(pid_t group) {
  int members = 0;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    pid_t pid = std::atoi(entry->d_name);
    char state = 0;
    pid_t of = 0;
    if (pid > 0 && ProcessState(pid, &state, &of) && of == group && state != 'Z' && state != 'X') ++members;
  }
  if (proc) closedir(proc);
  return members;
}

bool PortFree(uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

uint16_t FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

pid_t ReadPid(const std::string& path) {
  std::ifstream file(path);
  pid_t pid = 0;
  file >> pid;
  return pid;
}

TEST(RunHost, KillingTheHostEndsTheRunAndFreesItsPort) {
  const std::string folder = MakeTempFolder();
  const uint16_t port = FreePort();
  const std::string helper = VL_HELPER;
  std::ofstream(folder + "/node.py") << "import os, socket, subprocess, sys, time\n"
                                        "folder, port = sys.argv[0].rsplit('/', 1)[0], " +
                                            std::to_string(port) +
                                            "\n"
                                            "bridge = socket.socket()\n"
                                            "bridge.bind(('127.0.0.1', port))\n"
                                            "bridge.listen()\n"
                                            "subprocess.run(['" +
                                            helper +
                                            "', 'open-chrome', folder], check=True)\n"
                                            "open(folder + '/python.pid', 'w').write(str(os.getpid()))\n"
                                            "time.sleep(600)\n";
  std::string script = folder + "/node.py";
  std::vector<char*> argv = {const_cast<char*>(helper.c_str()), const_cast<char*>("host"), script.data(), nullptr};
  pid_t host = 0;
  ASSERT_EQ(posix_spawn(&host, argv[0], nullptr, nullptr, argv.data(), environ), 0);

  ASSERT_TRUE(WaitFor([&] { return ReadPid(folder + "/python.pid") > 0; }, 30s)) << "the node did not start";
  const pid_t python = ReadPid(folder + "/python.pid"), chrome = ReadPid(folder + "/chrome.pid");
  ASSERT_GT(chrome, 0);
  char state = 0;
  pid_t pythonGroup = 0, chromeGroup = 0;
  ASSERT_TRUE(ProcessState(python, &state, &pythonGroup));
  ASSERT_TRUE(ProcessState(chrome, &state, &chromeGroup));
  EXPECT_EQ(pythonGroup, python);  // the interpreter leads a group of its own
  EXPECT_NE(chromeGroup, chrome);  // the browser is in the host's group
  EXPECT_NE(chromeGroup, ::getpgrp());
  EXPECT_FALSE(PortFree(port));

  ASSERT_EQ(::kill(host, SIGKILL), 0);
  ASSERT_EQ(::waitpid(host, nullptr, 0), host);
  EXPECT_TRUE(WaitFor([&] { return !Alive(python); }, 5s)) << "the interpreter outlived its host";
  EXPECT_TRUE(WaitFor([&] { return GroupMembers(chromeGroup) == 0; }, 10s)) << "the browser outlived its host";
  EXPECT_TRUE(WaitFor([&] { return PortFree(port); }, 5s));
  std::filesystem::remove_all(folder);
}

}  // namespace
