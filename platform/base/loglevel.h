#pragma once
// The levels of every log writer of the tree, most severe first. A writer keeps a line whose
// level is at or below its threshold; the numbers are those the configuration's level names
// and the level variables stand for.
enum class ELogLevel : int { Fatal = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

constexpr int LogLevelNumber(ELogLevel level) { return static_cast<int>(level); }

// "FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"; "FATAL" for a number outside the levels.
constexpr const char* LogLevelName(int level) {
  constexpr const char* kNames[] = {"FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
  return kNames[level >= 1 && level <= LogLevelNumber(ELogLevel::Trace) ? level : 0];
}
constexpr const char* LogLevelName(ELogLevel level) { return LogLevelName(LogLevelNumber(level)); }
