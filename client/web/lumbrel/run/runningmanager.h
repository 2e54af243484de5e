#pragma once
// CRunningManager: plays a run script in the interpreter and keeps what the interpreter wrote.
// One interpreter runs at a time; the run thread waits in Run while the dialog's thread may
// suspend, resume or stop it.
//
// The interpreter is /usr/bin/python3, started without a shell as
//   python3 <script> "<install>/script/,<dialog window>,<project id>,<user id>,<node id>"
// with the install folder's script folder as its only module path. While a node plays, the
// next node's interpreter is started ahead (the script folder's warmstart.py: it loads the
// binding and the web package, then waits to be told its script); a node that finds it ready
// uses it, one that does not starts its own. The interpreter ends with
// this program; the browsers it starts join this program's host group (host_group.h), so
// they outlive the node that started them but not this program.
#include <mutex>
#include <string>

#include "client/web/lumbrel/run/runner.h"
#include "platform/base/types.h"

class CRunningManager {
 public:
  static CRunningManager* GetInstance();

  // Starts the first node's interpreter ahead, while the run prepares that node; on the
  // thread that plays the run (the interpreter ends with the thread that started it).
  void StartAhead();
  // TRUE when the interpreter can be run.
  BOOL FindInterpreter();
  // Plays the script to its end. FALSE (with the reason in the output) when the run could not
  // start: no interpreter, or a comma in a field of the run argument.
  BOOL Run(HWND dialog, const std::wstring& scriptPath, const std::wstring& nodeId);
  std::wstring GetOutput();
  // How the last interpreter ended, and whether Stop ended it.
  ChildEnd GetEnd() const { return m_runner.LastEnd(); }
  bool WasStopped() const { return m_runner.WasStopped(); }

  void OnOutput(const std::wstring& text);
  void Suspend() { m_runner.Suspend(); }
  void Resume() { m_runner.Resume(); }
  // Ends the run's interpreters, the running one and any a node about to start would make.
  void Stop() { m_runner.EndRun(); }
  void BeginRun() { m_runner.BeginRun(); }
  CRunner& GetRunner() { return m_runner; }

  // The folder holding run.py (default: "script" beside this module) and the project and user
  // ids of the run (default: the run configuration's). For the plug-in's start and for tests.
  void SetScriptFolder(const std::string& folder) { m_scriptFolder = folder; }
  void SetRunIds(const std::wstring& projectId, const std::wstring& userId);
  void SetInterpreter(const std::string& path) { m_interpreter = path; }
  // How long after a node's interpreter starts the next one is started ahead; negative: never.
  void SetWarmStartDelay(int ms) { m_warmStartDelayMs = ms; }
  static constexpr int kWarmStartDelayMs = 300;

 private:
  CRunningManager();
  // The variables an interpreter gets beside the host's.
  std::vector<std::string> Environment() const;
  // The program started ahead of a node (warm->line left empty); false when none is.
  bool WarmStartFor(CRunner::WarmStart* warm) const;

  CRunner m_runner;
  std::string m_interpreter = "/usr/bin/python3";
  std::string m_scriptFolder;
  int m_warmStartDelayMs = kWarmStartDelayMs;
  std::wstring m_projectId, m_userId;
  bool m_idsSet = false;
  std::mutex m_outputLock;
  std::wstring m_output;
};
