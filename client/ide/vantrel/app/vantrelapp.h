#pragma once
// CVantrelApp: the IDE's application. Start-up settles language, single instance, project and
// user, shows the main frame and hands a command-line run to it; shut-down reports "exit",
// frees what start-up took and ends the process with the exit code the run earned.
#include <string>
#include <vector>

#include "client/ide/vantrel/app/tunnelclient.h"
#include "platform/base/types.h"
#include "platform/ui/appwx.h"

class CMainFrame;

// 0: a good start and, for a command-line run, every step passed; 1: the run took place and a
// step did not pass; 2: start-up ended early or the run could not take place.
enum EExitCode { kExitPassed = 0, kExitStepsFailed = 1, kExitNoRun = 2 };

class CVantrelApp : public CVlApp {
 public:
  bool OnInit() override;
  int OnExit() override;

  BOOL InitInstance();
  // Never returns: ends the process with `code`.
  [[noreturn]] void ExitInstance(int code);

  // The session's project and user: one per process, empty until start-up chose them (and
  // in programs that show the frame without the IDE's application).
  static std::wstring GetProjectId() { return m_projectId; }
  static std::wstring GetProjectName() { return m_projectName; }
  static std::wstring GetUserId() { return m_userId; }
  static void SetSession(std::wstring projectId, std::wstring projectName, std::wstring userId) {
    m_projectId = std::move(projectId);
    m_projectName = std::move(projectName);
    m_userId = std::move(userId);
  }
  // The folder of the running program.
  static std::string GetAppPath();
  static std::wstring GetVersion();
  CMainFrame* GetMainFrame() const { return m_frame; }
  // The outcome of a command-line run, for the exit code.
  static void SetRunOutcome(EExitCode code) { m_runOutcome = code; }

 private:
  BOOL ChooseProjectAndUser();
  BOOL StartCommandLineRun();

  std::vector<std::wstring> m_args;
  static inline std::wstring m_projectId, m_projectName, m_userId;
  std::string m_savedLocale;
  bool m_localeSaved = false;
  bool m_languageLoaded = false;
  CTunnelClient m_tunnel;
  CMainFrame* m_frame = nullptr;
  static inline EExitCode m_runOutcome = kExitPassed;
};
