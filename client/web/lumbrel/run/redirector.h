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
//
// A warm child: while one child runs, the next can be started ahead of need, with the same
// environment and working folder, as a program that prepares itself and then waits for one
// line on its descriptor 3 telling it what to become. The next start with the same program and
// environment adopts it (sends the line) instead of starting a new child; one that has ended,
// or was started for another program or environment, is thrown away and the start is cold.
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
  virtual ~CRedirector() { DiscardWarmChild(); }
  CRedirector(const CRedirector&) = delete;
  CRedirector& operator=(const CRedirector&) = delete;

  // Starts argv[0] (an absolute path; no shell) with the host's environment plus `environment`
  // ("NAME=value" entries replacing those of the same name), reads its output and returns when
  // it has ended and the output it left in the pipe is read. FALSE when it could not start
  // (the reason goes to OnStdError).
  // With `warm`, a warm child of warm->argv is adopted when there is one (warm->line, a single
  // line, tells it to become the child of `argv`), and the next warm child is started
  // warm->delayMs after this child starts.
  struct WarmStart {
    std::vector<std::string> argv;
    std::string line;
    int delayMs = 0;
  };
  BOOL StartChild(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                  const WarmStart* warm = nullptr);
  // Starts a warm child of warm.argv now, unless there is one.
  void StartAhead(const WarmStart& warm, const std::vector<std::string>& environment);
  // Ends and reaps the warm child, if any.
  void DiscardWarmChild();
  // The process id of the warm child; -1 when there is none.
  pid_t WarmChildId();
  const ChildEnd& LastEnd() const { return m_end; }
  // Forgets the last end: a start refused before any child is reported as not started.
  void ClearLastEnd() { m_end = ChildEnd(); }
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
  // Whether a warm child may be kept now; asked under the lock DiscardWarmChild takes, so a
  // warm child started while this turns false is thrown away.
  virtual bool MayKeepWarmChild() { return true; }

 private:
  // A started process: its id, its pidfd, the read end of its output, and (warm children) the
  // write end of its control socket.
  struct Child {
    pid_t pid = -1;
    int pidFd = -1;
    int outputFd = -1;
    int controlFd = -1;
    std::string key;  // the program, environment and folder it was started with
  };
  // The folder a child starts in now.
  std::string ChildFolder() const;
  pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outputFd,
              int controlFd);
  // Starts a process; false with the reason in errno-like text in `failure`.
  bool Launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment, bool warm,
              Child* child, std::string* failure);
  bool AdoptWarmChild(const WarmStart& warm, const std::vector<std::string>& environment, Child* child);
  void StartWarmChild(const WarmStart& warm, const std::vector<std::string>& environment);
  static void EndAndReap(Child& child);
  void ReadUntilEnd(int pipeFd, int pidFd, const WarmStart* warm, const std::vector<std::string>& environment);
  void Reap(int pidFd);

  std::mutex m_lock;  // guards m_child against reaping while a signal is sent
  pid_t m_child = -1;
  std::string m_workingFolder;
  ChildEnd m_end;
  std::mutex m_warmLock;  // guards m_warm
  Child m_warm;
};
