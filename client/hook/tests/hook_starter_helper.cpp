// Starts the hook host as a run script does, says so on its output, and ends without
// stopping it, as a script that was killed, once its input ends.
#include <unistd.h>

#include <cstdio>

#include "client/hook/hookmanager.h"

int main() {
  CHookManager::SetHostFolder(VL_STAGE_DIR);
  std::printf("%d\n", CHookManager::GetInstance()->StartHook(HOOK_MODE_RUN));
  std::fflush(stdout);
  char byte;
  while (::read(0, &byte, 1) > 0) {
  }
  ::_exit(0);
}
