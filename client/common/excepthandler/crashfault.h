#pragma once
// The fault the crash handler hands to the report helper, read from its command line.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct CrashFault {
  pid_t pid = 0;
  pid_t tid = 0;
  int signal = 0;
  int code = 0;                     // si_code
  uint64_t address = 0;             // si_addr
  std::vector<uint64_t> registers;  // the machine's ucontext general registers, in order
  std::string reportBase;           // the report goes to <base>.rpt, the dump to <base>.dmp

  uint64_t Pc() const;
  uint64_t Sp() const;
  uint64_t Fp() const;
};

// The name of general register `index` ("rip", "rsp" ...).
std::string RegisterName(size_t index);

// Reads "--pid P --tid T --signal S --code C --addr HEX --regs HEX,... --report BASE".
// FALSE with a reason on a missing or malformed value.
bool ParseCrashFault(int argc, char** argv, CrashFault* fault, std::string* reason);
