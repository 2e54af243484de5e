#pragma once
// CRedirector: runs a child process with standard input on /dev/null and standard output and
// error on one pipe, in a process group of its own, and reads that pipe until the child ends.
// The child is killed (the parent-death signal) should the thread that started it, or the
// host, end first: no child outlives its host, however the host ends.
// The output is decoded as UTF-8 piece by piece (a character split between two reads
// arrives whole) and handed to OnStdOutput.
//
// The child is waited for through a pidfd and reaped under the same lock that guards every
// signal sent to its group, so a signal can never reach a process that merely reuses its id.
#include <sys/types.h>

#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/types.h"

// How the last child ended.
struct ChildEnd {
  bool started = false;
  bool exited = false;  // ended by exit(): `code` holds the status
  int code = 0;
  int signal = 0;  // ended by a signal
};

class CRedirector {
 public:
  CRedirector() = default;
  virtual ~CRedirector() = default;
  CRedirector(const CRedirector&) = delete;
  CRedirector& operator=(const CRedirector&) = delete;

  // Starts argv[0] (an absolute path; no shell) with the host's environment plus `environment`
  // ("NAME=value" entries replacing those of the same name), reads its output and returns when
  // it has ended and the output it left in the pipe is read. FALSE when it could not start
  // (the reason goes to OnStdError).
  BOOL StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  const ChildEnd& LastEnd() const { return m_end; }
  // The folder the child starts in; empty or missing: the folder of the host's program.
  void SetWorkingFolder(const std::string& folder) { m_workingFolder = folder; }

 protected:
  virtual void OnStdOutput(const std::wstring& text) {}
  virtual void OnStdError(const std::wstring& text) {}
  // The child runs and can be signalled.
  virtual void OnChildStarted() {}
  virtual void OnChildEnded() {}
  // Sends the signals in order to the child's process group; false when no child runs.
  bool SignalChildGroup(std::initializer_list<int> signals);

 private:
  pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outputFd);
  void ReadUntilEnd(int pipeFd, int pidFd);
  void Reap(int pidFd);

  std::mutex m_lock;  // guards m_child against reaping while a signal is sent
  pid_t m_child = -1;
  std::string m_workingFolder;
  ChildEnd m_end;
};
