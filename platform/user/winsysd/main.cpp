// winsysd: the per-user window broker. Started by the first process that needs
// it, it serves until some time after its last client has gone.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/base/systime.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/winsysd/broker.h"

int main() {
  signal(SIGPIPE, SIG_IGN);
  std::string dir, reason;
  if (!vl_wire::ResolveRuntimeDir(&dir, &reason)) {
    fprintf(stderr, "winsysd: %s\n", reason.c_str());
    return 1;
  }
  // One broker per runtime folder: the lock is held for the broker's whole life.
  int lock = open(vl_wire::BrokerLockPath(dir).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) {
    perror("winsysd: lock file");
    return 1;
  }
  ULONGLONG start = GetTickCount64();
  while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
    if (GetTickCount64() - start > 3000) return 0;  // another broker serves this folder
    Sleep(20);
  }
  int idleMs = 10000;
  if (const char* v = getenv("VL_WINSYSD_IDLE_MS")) idleMs = atoi(v) > 0 ? atoi(v) : idleMs;
  CBroker broker(dir, idleMs);
  return broker.Run();
}
