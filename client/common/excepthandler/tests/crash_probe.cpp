// A program that crashes on command under the crash reporter:
//   crash_probe null | thread | abort | recursion
// Exit code 3 when it does not crash, 2 on a bad command.
#include <cstdlib>
#include <cstring>
#include <thread>

#include "client/common/excepthandler/exceptionreport.h"

CExceptionReport g_exceptionReport;

namespace {

volatile int* g_nowhere = nullptr;

__attribute__((noinline)) void WriteThroughNull() {
  *g_nowhere = 42;  // fault: null
}

__attribute__((noinline)) void AbortNow() {
  std::abort();  // fault: abort
}

__attribute__((noinline)) int RecurseForever(int depth) {  // fault: recursion
  if (depth < 0) return 0;                                 // never: the stack runs out first
  volatile char pad[512];
  pad[0] = static_cast<char>(depth);
  return RecurseForever(depth + 1) + pad[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const char* mode = argv[1];
  if (std::strcmp(mode, "null") == 0) {
    WriteThroughNull();
  } else if (std::strcmp(mode, "thread") == 0) {
    std::thread worker(WriteThroughNull);
    worker.join();
  } else if (std::strcmp(mode, "abort") == 0) {
    AbortNow();
  } else if (std::strcmp(mode, "recursion") == 0) {
    return RecurseForever(0);
  } else {
    return 2;
  }
  return 3;
}
