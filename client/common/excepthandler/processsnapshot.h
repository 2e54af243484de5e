#pragma once
// A stopped look at a crashed process through libdw: every thread's frames with symbols and
// source lines, its registers and the top of its stack, and the loaded modules with build ids.
// Attaching traces the process; the threads are released as soon as each has been read.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where an address lies: its module, ELF section (0 when none) and offset within it, and
// the function that holds it.
struct AddressInfo {
  std::string module;
  int section = 0;
  uint64_t offset = 0;
  std::string function;       // demangled; empty when the module has no symbol for it
  uint64_t displacement = 0;  // from the function's start
  std::string sourceFile;     // empty without line information
  int line = 0;
};

struct StackFrame {
  uint64_t pc = 0;
  uint64_t frame = 0;  // the stack pointer of the frame where known, else 0
  AddressInfo where;
};

struct ThreadSnapshot {
  pid_t tid = 0;
  std::vector<StackFrame> frames;
  std::vector<std::pair<std::string, uint64_t>> registers;  // name, value
  uint64_t stackStart = 0;
  std::string stack;  // the bytes from the stack pointer up (at most kMaxStackBytes)
  std::string error;  // why the frames are missing or cut short
};

struct ModuleSnapshot {
  uint64_t start = 0;
  uint64_t end = 0;
  std::string buildId;  // lower-case hex; empty when the module has none
  std::string path;
};

constexpr size_t kMaxStackBytes = 256 * 1024;

class CProcessSnapshot {
 public:
  CProcessSnapshot();
  ~CProcessSnapshot();
  CProcessSnapshot(const CProcessSnapshot&) = delete;
  CProcessSnapshot& operator=(const CProcessSnapshot&) = delete;

  // Reads the modules of `pid`; FALSE with a reason when its maps cannot be read.
  bool ReadModules(pid_t pid, std::string* reason);
  // Traces every thread and reads it; FALSE with a reason when the process cannot be traced
  // (the modules stay readable).
  bool ReadThreads(std::string* reason);

  AddressInfo Describe(uint64_t address, bool isReturnAddress) const;
  const std::vector<ThreadSnapshot>& Threads() const { return m_threads; }
  const std::vector<ModuleSnapshot>& Modules() const { return m_modules; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  pid_t m_pid = 0;
  std::vector<ThreadSnapshot> m_threads;
  std::vector<ModuleSnapshot> m_modules;

  void ReadThread(void* thread);
  void ReadRegistersAndStack(ThreadSnapshot* snapshot) const;
};

// Reads up to `size` bytes of process `pid` at `address` (through /proc/<pid>/mem).
std::string ReadProcessMemory(pid_t pid, uint64_t address, size_t size);
