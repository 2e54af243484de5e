#include "client/common/file/programstart.h"

#include <spawn.h>
#include <sys/wait.h>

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
