#include "client/common/interfmanager/testing/localservice.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/end_with_parent.h"

extern char** environ;

CLocalService::CLocalService(bool seedDemo) : m_folder(MakeTempFolder()) {
  m_keyFile = m_folder + "/client.key";
  m_logFile = m_folder + "/service.log";
  // The test's requests, and those of the programs it starts, are signed with this service's key.
  setenv("VL_CLIENT_KEY_FILE", m_keyFile.c_str(), 1);
  // Python stand-ins sign through scripts/lib/service_auth.py, found from here.
  setenv("VL_TEST_SCRIPTS_LIB", VL_SOURCE_DIR "/scripts/lib", 1);
  const std::string program = std::string(VL_STAGE_DIR) + "/vantrel-service";
  std::vector<std::string> argv = {
      program,      "--port",  "0",     "--db",   m_folder + "/service.db", "--files-dir", m_folder + "/files",
      "--key-file", m_keyFile, "--log", m_logFile};
  if (seedDemo) argv.insert(argv.end(), {"--seed", "demo"});
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  // The service ends with the test that started it, even one that aborts: it would
  // otherwise keep the test's output open and the runner waiting.
  const pid_t parent = getpid();
  m_pid = fork();
  if (m_pid == 0) {
    EndWithParent(parent, SIGTERM);
    dup2(out[1], STDOUT_FILENO);
    execve(program.c_str(), args.data(), environ);
    _exit(127);
  }
  int err = m_pid < 0 ? errno : 0;
  close(out[1]);
  if (err != 0) {
    close(out[0]);
    m_pid = -1;
    throw std::runtime_error("cannot start " + program);
  }
  // It prints "vantrel-service listening on http://127.0.0.1:PORT" once it listens.
  std::string printed;
  const std::string marker = "listening on ";
  for (int waited = 0; waited < 20000 && printed.find('\n', printed.find(marker)) == std::string::npos;) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) {
      waited += 100;
      continue;
    }
    char buf[512];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    printed.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  size_t at = printed.find(marker);
  size_t end = at == std::string::npos ? at : printed.find('\n', at);
  if (end == std::string::npos) {
    Stop();
    throw std::runtime_error("the service did not come up: " + printed);
  }
  m_baseUrl = printed.substr(at + marker.size(), end - at - marker.size());
}

CLocalService::~CLocalService() { Stop(); }

void CLocalService::Stop() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
  m_folder.clear();
}

std::string CLocalService::LogText() const { return ReadWholeFile(m_logFile); }
