#pragma once
// Runs a check in a child process as an unprivileged user when the tests run as root, who
// may write any file: what a user may not write is then really refused.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// The check's exit status (0 for success), or -1 when the child could not run it.
inline int RunUnprivileged(const std::function<int()>& check) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(127);
    ::_exit(check());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}
