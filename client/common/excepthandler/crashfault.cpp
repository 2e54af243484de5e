#include "client/common/excepthandler/crashfault.h"

#include <ucontext.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

#if defined(__x86_64__)
const char* const kRegisterNames[] = {"r8",  "r9",  "r10",    "r11", "r12",    "r13",     "r14", "r15",
                                      "rdi", "rsi", "rbp",    "rbx", "rdx",    "rax",     "rcx", "rsp",
                                      "rip", "efl", "csgsfs", "err", "trapno", "oldmask", "cr2"};
constexpr size_t kPc = REG_RIP, kSp = REG_RSP, kFp = REG_RBP;
#else
#error "the crash report knows the registers of x86-64 only"
#endif

bool ParseUnsigned(const char* text, int base, uint64_t* value) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, base);
  if (errno || *end) return false;
  *value = v;
  return true;
}

uint64_t At(const std::vector<uint64_t>& registers, size_t index) {
  return index < registers.size() ? registers[index] : 0;
}

}  // namespace

uint64_t CrashFault::Pc() const { return At(registers, kPc); }
uint64_t CrashFault::Sp() const { return At(registers, kSp); }
uint64_t CrashFault::Fp() const { return At(registers, kFp); }

std::string RegisterName(size_t index) {
  if (index < sizeof kRegisterNames / sizeof kRegisterNames[0]) return kRegisterNames[index];
  return "r" + std::to_string(index);
}

bool ParseCrashFault(int argc, char** argv, CrashFault* fault, std::string* reason) {
  bool seen[7] = {};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const char* value = argv[i + 1];
    uint64_t number = 0;
    bool ok = true;
    if (option == "--pid") {
      ok = ParseUnsigned(value, 10, &number) && number > 0;
      fault->pid = static_cast<pid_t>(number);
      seen[0] = true;
    } else if (option == "--tid") {
      ok = ParseUnsigned(value, 10, &number) && number > 0;
      fault->tid = static_cast<pid_t>(number);
      seen[1] = true;
    } else if (option == "--signal") {
      ok = ParseUnsigned(value, 10, &number) && number < 1024;
      fault->signal = static_cast<int>(number);
      seen[2] = true;
    } else if (option == "--code") {
      ok = ParseUnsigned(value, 10, &number);
      fault->code = static_cast<int>(static_cast<uint32_t>(number));
      seen[3] = true;
    } else if (option == "--addr") {
      ok = ParseUnsigned(value, 16, &fault->address);
      seen[4] = true;
    } else if (option == "--regs") {
      std::stringstream list(value);
      std::string item;
      fault->registers.clear();
      while (ok && std::getline(list, item, ',')) {
        ok = ParseUnsigned(item.c_str(), 16, &number);
        fault->registers.push_back(number);
      }
      seen[5] = true;
    } else if (option == "--report") {
      fault->reportBase = value;
      ok = !fault->reportBase.empty();
      seen[6] = true;
    } else {
      ok = false;
    }
    if (!ok) {
      *reason = "bad value for " + option;
      return false;
    }
  }
  for (bool s : seen) {
    if (!s) {
      *reason = "usage: vl-crashreport --pid P --tid T --signal S --code C --addr HEX --regs HEX,... --report BASE";
      return false;
    }
  }
  return true;
}
