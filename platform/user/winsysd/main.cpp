// winsysd: the per-user window broker. Started by the first process that needs
// it, it serves until some time after its last client has gone.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "platform/base/systime.h"
#include "platform/user/common/runtime_dir.h"
#include "platform/user/winsysd/broker.h"

namespace {

// A positive number up to `max` from the environment, or `fallback`.
long long PositiveFromEnv(const char* name, long long fallback, long long max) {
  const char* v = getenv(name);
  long long n = v ? atoll(v) : 0;
  return n > 0 && n <= max ? n : fallback;
}

}  // namespace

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
  BrokerSettings settings;
  settings.idleMs = static_cast<int>(PositiveFromEnv("VL_WINSYSD_IDLE_MS", settings.idleMs, INT_MAX));
  settings.greetingMs = static_cast<int>(PositiveFromEnv("VL_WINSYSD_GREETING_MS", settings.greetingMs, INT_MAX));
  settings.handles.quarantineMs =
      static_cast<ULONGLONG>(PositiveFromEnv("VL_WINSYSD_QUARANTINE_MS", settings.handles.quarantineMs, LLONG_MAX));
  settings.handles.perProcess =
      static_cast<uint32_t>(PositiveFromEnv("VL_WINSYSD_HANDLE_CAP", settings.handles.perProcess, UINT32_MAX));
  CBroker broker(dir, settings);
  return broker.Run();
}
