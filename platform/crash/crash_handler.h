#pragma once
// Catching fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) and handing the fault to a
// report helper program. On a fault the handler starts the helper with the fault's details,
// lets it trace the process, waits for it (at most 30 s) and then lets the signal end the
// process with its default action, so the parent sees the signal.
//
// The helper is started as
//   <helper> --pid P --tid T --signal S --code C --addr HEX --regs HEX,HEX,... --report BASE
// (the registers in the order of the machine's ucontext general registers); it writes
// BASE.rpt and BASE.dmp.
//
// One handler per process. A second fault on the reporting thread takes the action that was
// installed before ours; a fault on another thread meanwhile waits for the process to end.
#include <string>

// Installs the handler (and an alternate signal stack for the calling thread). FALSE with a
// reason when the helper is not an executable file or the handler is installed already.
bool VlInstallCrashHandler(const std::string& helper, const std::string& reportBase, std::string* reason);
// Restores the actions that were installed before ours.
void VlRemoveCrashHandler();
