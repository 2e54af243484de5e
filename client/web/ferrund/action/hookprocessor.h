#pragma once
// HookProcessor: installs one of the package's exported hook procedures (hookprocs.h) for
// the length of an input sequence, and optionally opens a return pipe on which a hooked
// process can send one message back. PushData hands bytes to the hooked window as a
// WM_COPYDATA sent from a message-only holder window.
//
// The return pipe is a SOCK_SEQPACKET socket "IEDriverPipe<pid>" in the runtime folder.
// Failures are logged and reported by a false (or empty) result.
#include <string>
#include <vector>

#include "platform/base/types.h"

struct HHOOK__;

class HookProcessor {
 public:
  HookProcessor() = default;
  virtual ~HookProcessor();
  HookProcessor(const HookProcessor&) = delete;
  HookProcessor& operator=(const HookProcessor&) = delete;

  // Communication type 1 opens the return pipe first. The hook covers the thread of
  // `window`, or every thread when it is null.
  bool Initialize(const std::string& procName, int hookType, HWND window, int communicationType);
  bool Initialize(const std::string& procName, int hookType) { return Initialize(procName, hookType, nullptr, 0); }

  bool InstallWindowsHook(const std::string& procName, int hookType);
  void UninstallWindowsHook();
  // Closes the pipe and removes the hook; harmless when repeated.
  void Dispose();

  bool CreateReturnPipe();
  // Sends the bytes to the hooked window; false (nothing sent) without an installed hook.
  bool PushData(int count, const void* data);
  bool PushData(const std::wstring& text);
  // Waits (at most 5000 ms) for one connection on the return pipe and appends its one
  // message to `data`; returns the vector's size.
  int PullData(std::vector<char>* data);

  // The pipe's path for a process id.
  static std::string PipePath(DWORD processId);
  bool HasHook() const { return m_hook != nullptr; }

 private:
  int m_communicationType = 0;
  HWND m_window = nullptr;
  HHOOK__* m_hook = nullptr;
  int m_pipe = -1;
  std::string m_pipePath;
};
