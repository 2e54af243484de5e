#pragma once
// The levels of every log writer of the tree, most severe first. A writer keeps a line whose
// level is at or below its threshold; the numbers are those the configuration's level names
// and the level variables stand for.
enum class ELogLevel : int { Fatal = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

constexpr int LogLevelNumber(ELogLevel level) { return static_cast<int>(level); }

// The levels as the numbers the client's and the window layer's writers take.
constexpr int LOG_LEVEL_FATAL = LogLevelNumber(ELogLevel::Fatal);
constexpr int LOG_LEVEL_ERROR = LogLevelNumber(ELogLevel::Error);
constexpr int LOG_LEVEL_WARN = LogLevelNumber(ELogLevel::Warn);
constexpr int LOG_LEVEL_INFO = LogLevelNumber(ELogLevel::Info);
constexpr int LOG_LEVEL_DEBUG = LogLevelNumber(ELogLevel::Debug);
constexpr int LOG_LEVEL_TRACE = LogLevelNumber(ELogLevel::Trace);

// "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"; "FATAL" for a number outside the levels.
constexpr const char* LogLevelName(int level) {
  constexpr const char* kNames[] = {"FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
  return kNames[level >= LOG_LEVEL_ERROR && level <= LOG_LEVEL_TRACE ? level : LOG_LEVEL_FATAL];
}
constexpr const char* LogLevelName(ELogLevel level) { return LogLevelName(LogLevelNumber(level)); }
