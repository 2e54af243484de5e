#pragma once
// The daily log writer. A log call is one statement:
//
//   CLog().Write(LOG_LEVEL_TRACE, L"Entering CInterfManager::PostData", __FILE__, __LINE__);
//   VL_LOG_ERROR(L"GetChromeWnd Failed.");
//   VL_LOG_ENTER();   // "Entering CInterfManager::PostData", the name taken from the compiler
//
// The line goes to "<module folder>/log/logYYYYMMDD.log" beside the module (program or
// deliverable .so) this code is linked into, when its level is at or below the threshold
// read from the module's level variable (VANTREL_LOG_LEVEL, HALDERN_LOG_LEVEL for Sorvane
// and Varnok) on every call. The text is written as it stands, never used as a format.
// Lines of levels FATAL, ERROR and WARN are also handed to the usage-event reporter.
//
// Every deliverable has its own copy of this writer and of its settings below; nothing
// here is shared between modules of one process. A log call never throws, never blocks
// on anything but the file write, and never ends the caller.
#include <string>
#include <string_view>

#include "platform/base/loglevel.h"
#include "platform/base/types.h"

struct SYSTEMTIME;

// Receives lines of levels 0 to 2: event id "FATAL", "ERROR" or "WARN", event information
// "(<source file>(<line>)) ：<text>". Filled in by the usage-event reporter.
typedef void (*UsageEventReporter)(const std::wstring& eventId, const std::wstring& eventInfo);
// Tells the user that the log file cannot be opened: `notice` is the module's text
// ("can not read log file.！"), `detail` names the file and the cause. The default writes
// both to standard error; a process with a GUI installs its message box.
typedef void (*LogNoticeHandler)(const std::wstring& notice, const std::string& detail);
// Reads the local time; the default is GetLocalTime.
typedef void (*LogClock)(SYSTEMTIME* now);

class CLog {
 public:
  CLog() = default;
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  // Writes one line. `text` is wide or UTF-8; `sourceFile` may be a path of either kind of
  // slash (only its name is written).
  void Write(int level, std::wstring_view text, std::string_view sourceFile, int line);
  void Write(int level, std::string_view utf8Text, std::string_view sourceFile, int line);
  void Write(int level, std::wstring_view text, std::wstring_view sourceFile, int line);

  // The threshold, read from the module's level variable on every call.
  static int GetLevel();
  // "ERROR" 1, "WARN" 2, "INFO" 3, "DEBUG" 4, "TRACE" 5 (exact, case-sensitive); anything else 0.
  static int ParseLevel(std::wstring_view text);
  // "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"; "FATAL" for levels outside 1 to 5.
  static std::wstring GetLevelName(int level);
  // The part of `path` after its last "/" or "\"; the whole path when it has none.
  static std::string FileNameOf(std::string_view path);

  // --- Settings of this module's writer -------------------------------------------------
  // The module tag written into every line. By default it comes from the module's file:
  // "IDE" for the Vantrel program, else the file name without ".so" ("Ferrund", "Calvor").
  // Setting it also chooses the deliverable's level variable, notice text and whether it
  // hands lines to the reporter (Sorvane, Mestrel and Osprel do not).
  static void SetModuleTag(std::wstring_view tag);
  static std::wstring GetModuleTag();
  // The name of the environment variable that holds this module's threshold.
  static std::string GetLevelVariable();
  // Puts a level name (the configuration's logLevel) into the process environment as this
  // module's threshold variable, for this process and the processes it starts. Start-up
  // code calls it before other threads log.
  static void PublishLevel(std::wstring_view levelName);
  // The usage-event reporter (null: none). Installed by the reporter's own code.
  static void SetUsageEventReporter(UsageEventReporter reporter);
  // The notice shown when the log file cannot be opened (null: standard error).
  static void SetNoticeHandler(LogNoticeHandler handler);
  // The folder of the daily files; empty restores "<module folder>/log". For tests and tools.
  static void SetFolder(const std::string& folder);
  static std::string GetFolder();
  // The clock that dates lines and files (null: local time). For tests.
  static void SetClock(LogClock clock);
  // The daily file for a date: "<folder>/logYYYYMMDD.log".
  static std::string DayFilePath(const SYSTEMTIME& day);
};

// While one of these lives on a thread, that thread's log lines are written but not handed
// to the usage-event reporter. The writer holds one while it calls the reporter; the
// configuration store holds one while it is being created, since the reporter reads it:
// a line logged on either path can therefore never call back into them.
class CLogReportGuard {
 public:
  CLogReportGuard();
  ~CLogReportGuard();
  CLogReportGuard(const CLogReportGuard&) = delete;
  CLogReportGuard& operator=(const CLogReportGuard&) = delete;
  static bool IsActive();
};

#define VL_LOG(level, text) CLog().Write((level), (text), __FILE__, __LINE__)
#define VL_LOG_FATAL(text) VL_LOG(LOG_LEVEL_FATAL, text)
#define VL_LOG_ERROR(text) VL_LOG(LOG_LEVEL_ERROR, text)
#define VL_LOG_WARN(text) VL_LOG(LOG_LEVEL_WARN, text)
#define VL_LOG_INFO(text) VL_LOG(LOG_LEVEL_INFO, text)
#define VL_LOG_DEBUG(text) VL_LOG(LOG_LEVEL_DEBUG, text)
#define VL_LOG_TRACE(text) VL_LOG(LOG_LEVEL_TRACE, text)

// "Class::Method" (or "Function") out of a signature as GCC's __PRETTY_FUNCTION__ spells it:
// the return type, the parameter list and anything after it are dropped.
std::string_view LogFunctionName(std::string_view prettyFunction);
// Logs "Entering <Class::Method>" for the enclosing function, so the name can never be mistyped.
#define VL_LOG_ENTER_AT(level)                                                                \
  do {                                                                                        \
    if ((level) <= CLog::GetLevel())                                                          \
      VL_LOG((level), std::string("Entering ").append(LogFunctionName(__PRETTY_FUNCTION__))); \
  } while (0)
#define VL_LOG_ENTER() VL_LOG_ENTER_AT(LOG_LEVEL_TRACE)

// "Entering <name>" for a name that is deliberately not the enclosing function's (one text for
// the methods of a class template, the caller of a lambda); `name` (narrow or wide text) is
// only evaluated when trace lines are written.
inline std::string LogEntryText(std::string_view name) { return std::string("Entering ").append(name); }
inline std::wstring LogEntryText(std::wstring_view name) { return std::wstring(L"Entering ").append(name); }
#define VL_LOG_ENTER_AS(name)                                                             \
  do {                                                                                    \
    if (LOG_LEVEL_TRACE <= CLog::GetLevel()) VL_LOG(LOG_LEVEL_TRACE, LogEntryText(name)); \
  } while (0)
