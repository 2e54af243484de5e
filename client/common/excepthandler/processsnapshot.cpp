#include "client/common/excepthandler/processsnapshot.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

constexpr int kMaxFrames = 512;

const Dwfl_Callbacks kCallbacks = {
    dwfl_linux_proc_find_elf,
    dwfl_standard_find_debuginfo,
    nullptr,
    nullptr,
};

std::string Demangle(const char* name) {
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status != 0 || !plain) return name;
  std::string result = plain;
  std::free(plain);
  return result;
}

std::string Hex(const unsigned char* bytes, int size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < size; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

// The end of the mapping that holds `address` (0 when none).
uint64_t MappingEnd(pid_t pid, uint64_t address) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    unsigned long long start = 0, end = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx", &start, &end) == 2 && address >= start && address < end) return end;
  }
  return 0;
}

#if defined(__x86_64__)
const std::pair<const char*, unsigned long long user_regs_struct::*> kPtraceRegisters[] = {
    {"rax", &user_regs_struct::rax},         {"rbx", &user_regs_struct::rbx},        {"rcx", &user_regs_struct::rcx},
    {"rdx", &user_regs_struct::rdx},         {"rsi", &user_regs_struct::rsi},        {"rdi", &user_regs_struct::rdi},
    {"rbp", &user_regs_struct::rbp},         {"rsp", &user_regs_struct::rsp},        {"r8", &user_regs_struct::r8},
    {"r9", &user_regs_struct::r9},           {"r10", &user_regs_struct::r10},        {"r11", &user_regs_struct::r11},
    {"r12", &user_regs_struct::r12},         {"r13", &user_regs_struct::r13},        {"r14", &user_regs_struct::r14},
    {"r15", &user_regs_struct::r15},         {"rip", &user_regs_struct::rip},        {"efl", &user_regs_struct::eflags},
    {"fs_base", &user_regs_struct::fs_base}, {"gs_base", &user_regs_struct::gs_base}};
#endif

}  // namespace

struct CProcessSnapshot::Impl {
  Dwfl* dwfl = nullptr;
  ~Impl() {
    if (dwfl) dwfl_end(dwfl);
  }
};

CProcessSnapshot::CProcessSnapshot() : m_impl(new Impl) {}
CProcessSnapshot::~CProcessSnapshot() = default;

std::string ReadProcessMemory(pid_t pid, uint64_t address, size_t size) {
  std::string bytes;
  int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  bytes.resize(size);
  size_t have = 0;
  while (have < size) {
    ssize_t n = pread(fd, bytes.data() + have, size - have, static_cast<off_t>(address + have));
    if (n <= 0) break;
    have += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(have);
  return bytes;
}

bool CProcessSnapshot::ReadModules(pid_t pid, std::string* reason) {
  m_pid = pid;
  m_impl->dwfl = dwfl_begin(&kCallbacks);
  if (!m_impl->dwfl) {
    *reason = dwfl_errmsg(-1);
    return false;
  }
  dwfl_report_begin(m_impl->dwfl);
  if (dwfl_linux_proc_report(m_impl->dwfl, pid) != 0 || dwfl_report_end(m_impl->dwfl, nullptr, nullptr) != 0) {
    *reason = std::string("the modules of the process cannot be read: ") + dwfl_errmsg(-1);
    return false;
  }
  dwfl_getmodules(
      m_impl->dwfl,
      [](Dwfl_Module* mod, void**, const char* name, Dwarf_Addr start, void* arg) -> int {
        ModuleSnapshot module;
        module.start = start;
        dwfl_module_info(mod, nullptr, nullptr, &module.end, nullptr, nullptr, nullptr, nullptr);
        module.path = name ? name : "";
        const unsigned char* bits = nullptr;
        GElf_Addr vaddr = 0;
        int size = dwfl_module_build_id(mod, &bits, &vaddr);
        if (size > 0) module.buildId = Hex(bits, size);
        static_cast<std::vector<ModuleSnapshot>*>(arg)->push_back(module);
        return DWARF_CB_OK;
      },
      &m_modules, 0);
  return true;
}

bool CProcessSnapshot::ReadThreads(std::string* reason) {
  if (!m_impl->dwfl) {
    *reason = "the modules were not read";
    return false;
  }
  int error = dwfl_linux_proc_attach(m_impl->dwfl, m_pid, false);
  if (error != 0) {
    *reason = std::string("the process cannot be traced: ") + (error > 0 ? std::strerror(error) : dwfl_errmsg(-1));
    return false;
  }
  int result = dwfl_getthreads(
      m_impl->dwfl,
      [](Dwfl_Thread* thread, void* arg) -> int {
        static_cast<CProcessSnapshot*>(arg)->ReadThread(thread);
        return DWARF_CB_OK;
      },
      this);
  if (result != 0 && m_threads.empty()) {
    *reason = std::string("the threads cannot be read: ") + dwfl_errmsg(-1);
    return false;
  }
  return true;
}

void CProcessSnapshot::ReadThread(void* handle) {
  auto* thread = static_cast<Dwfl_Thread*>(handle);
  ThreadSnapshot snapshot;
  snapshot.tid = dwfl_thread_tid(thread);
  ReadRegistersAndStack(&snapshot);
  struct Walk {
    CProcessSnapshot* self;
    ThreadSnapshot* snapshot;
  } walk{this, &snapshot};
  int result = dwfl_thread_getframes(
      thread,
      [](Dwfl_Frame* frame, void* arg) -> int {
        auto* w = static_cast<Walk*>(arg);
        Dwarf_Addr pc = 0;
        bool isActivation = false;
        if (!dwfl_frame_pc(frame, &pc, &isActivation)) return DWARF_CB_ABORT;
        StackFrame row;
        row.pc = pc;
        row.where = w->self->Describe(pc, !isActivation);
        w->snapshot->frames.push_back(row);
        return w->snapshot->frames.size() < kMaxFrames ? DWARF_CB_OK : DWARF_CB_ABORT;
      },
      &walk);
  if (result != 0 && snapshot.frames.empty()) snapshot.error = dwfl_errmsg(-1);

  if (!snapshot.frames.empty() && snapshot.stackStart) snapshot.frames.front().frame = snapshot.stackStart;
  m_threads.push_back(std::move(snapshot));
}

void CProcessSnapshot::ReadRegistersAndStack(ThreadSnapshot* snapshot) const {
  // Held for the read only; the unwinder attaches again on its own afterwards.
  const pid_t tid = snapshot->tid;
  if (ptrace(PTRACE_SEIZE, tid, nullptr, nullptr) != 0) return;
  int status = 0;
  if (ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) == 0 && waitpid(tid, &status, __WALL) == tid) {
#if defined(__x86_64__)
    user_regs_struct regs{};
    if (ptrace(PTRACE_GETREGS, tid, nullptr, &regs) == 0) {
      for (const auto& r : kPtraceRegisters) snapshot->registers.emplace_back(r.first, regs.*(r.second));
      snapshot->stackStart = regs.rsp;
    }
#endif
    const uint64_t end = snapshot->stackStart ? MappingEnd(m_pid, snapshot->stackStart) : 0;
    if (end > snapshot->stackStart) {
      const size_t size = static_cast<size_t>(std::min<uint64_t>(end - snapshot->stackStart, kMaxStackBytes));
      snapshot->stack = ReadProcessMemory(m_pid, snapshot->stackStart, size);
    }
  }
  ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
}

AddressInfo CProcessSnapshot::Describe(uint64_t address, bool isReturnAddress) const {
  AddressInfo info;
  if (!m_impl->dwfl) return info;
  // A return address points after the call; the call itself is the line that matters.
  const Dwarf_Addr lookup = isReturnAddress && address ? address - 1 : address;
  Dwfl_Module* mod = dwfl_addrmodule(m_impl->dwfl, lookup);
  if (!mod) return info;
  const char* name = dwfl_module_info(mod, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  info.module = name ? name : "";
  Dwarf_Addr relative = lookup, bias = 0;
  if (Elf_Scn* section = dwfl_module_address_section(mod, &relative, &bias)) {
    info.section = static_cast<int>(elf_ndxscn(section));
    info.offset = relative + (address - lookup);
  }
  GElf_Off offset = 0;
  GElf_Sym symbol;
  if (const char* function = dwfl_module_addrinfo(mod, lookup, &offset, &symbol, nullptr, nullptr, nullptr)) {
    info.function = Demangle(function);
    info.displacement = offset + (address - lookup);
  }
  if (Dwfl_Line* line = dwfl_module_getsrc(mod, lookup)) {
    int lineNumber = 0;
    if (const char* file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr)) {
      info.sourceFile = file;
      info.line = lineNumber;
    }
  }
  return info;
}
