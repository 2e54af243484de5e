#pragma once
// For a child between fork and exec: it gets `signal` when the process that forked it ends,
// and ends at once when that process is already gone. Only async-signal-safe calls.
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

inline void EndWithParent(pid_t parent, int signal) {
  prctl(PR_SET_PDEATHSIG, signal);
  if (getppid() != parent) _exit(127);
}
