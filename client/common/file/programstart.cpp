#include "client/common/file/programstart.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

BOOL StartProgramDetached(const std::vector<std::string>& argv, BOOL searchPath) {
  if (argv.empty() || argv[0].empty()) return FALSE;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int err = searchPath ? posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ)
                       : posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (err != 0) return FALSE;
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return TRUE;
}

namespace {

// A file with no name, gone when its last descriptor closes.
int AnonymousFile() {
  int fd = open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  char name[] = "/tmp/vl-start-XXXXXX";
  fd = mkostemp(name, O_CLOEXEC);
  if (fd >= 0) unlink(name);
  return fd;
}

std::string TailOf(int fd, size_t most) {
  const off_t size = lseek(fd, 0, SEEK_END);
  if (size <= 0) return std::string();
  const off_t from = size > off_t(most) ? size - off_t(most) : 0;
  std::string text(size_t(size - from), '\0');
  const ssize_t got = pread(fd, text.data(), text.size(), from);
  text.resize(got > 0 ? size_t(got) : 0);
  return text;
}

}  // namespace

SWatchedStart StartProgramWatched(const std::vector<std::string>& argv, BOOL searchPath, int watchMs) {
  SWatchedStart start;
  if (argv.empty() || argv[0].empty()) return start;
  const int output = AnonymousFile();
  if (output < 0) return start;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, output, 2);
  pid_t pid = 0;
  const int err = searchPath ? posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ)
                             : posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    close(output);
    return start;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(watchMs);
  int status = 0;
  pid_t ended = 0;
  while (((ended = waitpid(pid, &status, WNOHANG)) == 0 || (ended < 0 && errno == EINTR)) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (ended == pid) {
    start.outcome = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SWatchedStart::kEndedWell : SWatchedStart::kFailed;
    start.output = TailOf(output, 4096);
  } else {
    start.outcome = SWatchedStart::kRunning;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  }
  close(output);
  return start;
}
