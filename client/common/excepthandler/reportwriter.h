#pragma once
// The text report (.rpt) and the dump (.dmp) of a crash. The report is UTF-8 with CR LF line
// ends: system details, the exception, the faulting thread's call stack (from the fault's
// instruction), the other threads' stacks, then the modules with their build ids. The dump
// is JSON: the fault, each thread's registers and the top of its stack, and the memory map.
#include <string>

struct CrashFault;
class CProcessSnapshot;

// `threadsError` says why the stacks are missing (empty when they were read).
std::string WriteExceptionReport(const CrashFault& fault, const CProcessSnapshot& snapshot,
                                 const std::string& threadsError);
std::string WriteMiniDump(const CrashFault& fault, const CProcessSnapshot& snapshot);

// Hexadecimal, upper case, zero-filled to `width` digits (0: no fill).
std::string HexText(unsigned long long value, int width);
