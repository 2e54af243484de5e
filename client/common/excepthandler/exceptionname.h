#pragma once
// Exception codes of a crash report: a fatal signal and its si_code mapped onto the codes and
// names the report uses (SIGSEGV is C0000005 ACCESS_VIOLATION ...). A signal without such a
// code keeps its number and is named by strsignal.
#include <cstdint>
#include <string>

// The code for `signal` with si_code `code`; a fault at `address` just below the stack
// pointer `sp` is a stack overflow.
uint32_t GetExceptionCode(int signal, int code, uint64_t address, uint64_t sp);
// The name of `exceptionCode` ("ACCESS_VIOLATION"); else strsignal of it taken as a signal.
std::string GetExceptionName(uint32_t exceptionCode);
