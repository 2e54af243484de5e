#include "client/common/excepthandler/exceptionname.h"

#include <signal.h>

#include <cstring>

namespace {

struct NamedCode {
  uint32_t code;
  const char* name;
};
const NamedCode kNames[] = {
    {0x80000001, "GUARD_PAGE"},
    {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},
    {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},
    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"},
    {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},
    {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},
    {0xC00000FD, "STACK_OVERFLOW"},
};

struct SignalCode {
  int signal;
  int code;  // si_code; 0 matches any
  uint32_t exceptionCode;
};
const SignalCode kSignalCodes[] = {
    {SIGFPE, FPE_INTDIV, 0xC0000094}, {SIGFPE, FPE_INTOVF, 0xC0000095}, {SIGFPE, FPE_FLTDIV, 0xC000008E},
    {SIGFPE, FPE_FLTOVF, 0xC0000091}, {SIGFPE, FPE_FLTUND, 0xC0000093}, {SIGFPE, FPE_FLTRES, 0xC000008F},
    {SIGFPE, FPE_FLTINV, 0xC0000090}, {SIGFPE, FPE_FLTSUB, 0xC000008C}, {SIGILL, ILL_PRVOPC, 0xC0000096},
    {SIGILL, ILL_PRVREG, 0xC0000096}, {SIGILL, 0, 0xC000001D},          {SIGBUS, BUS_ADRALN, 0x80000002},
    {SIGBUS, 0, 0xC0000006},          {SIGSEGV, 0, 0xC0000005},
};

// How far below the stack pointer a fault still counts as running off the stack.
constexpr uint64_t kStackSlack = 64 * 1024;

}  // namespace

uint32_t GetExceptionCode(int signal, int code, uint64_t address, uint64_t sp) {
  if (signal == SIGSEGV && code > 0 && sp && address <= sp + kStackSlack && address + kStackSlack >= sp)
    return 0xC00000FD;
  for (const SignalCode& entry : kSignalCodes) {
    // Codes a process sends itself (SI_USER, SI_TKILL ...) are not <= 0 machine faults.
    if (entry.signal == signal && (entry.code == 0 || (code > 0 && entry.code == code))) return entry.exceptionCode;
  }
  return static_cast<uint32_t>(signal);
}

std::string GetExceptionName(uint32_t exceptionCode) {
  for (const NamedCode& entry : kNames) {
    if (entry.code == exceptionCode) return entry.name;
  }
  const char* text = exceptionCode < NSIG ? strsignal(static_cast<int>(exceptionCode)) : nullptr;
  return text ? text : "Unknown exception " + std::to_string(exceptionCode);
}
