#pragma once
// The service's own log: one line per event on standard error and, when a file is
// set, appended to that file. Texts from outside are written as they are, never
// used as a format.
#include <string>

#include "platform/base/loglevel.h"

class CServiceLog {
 public:
  static CServiceLog& Instance();

  // Appends to this file from now on; false when it cannot be opened.
  bool OpenFile(const std::string& path);
  void SetLevel(ELogLevel level);
  bool Enabled(ELogLevel level) const;
  void Write(ELogLevel level, const std::string& text);

 private:
  CServiceLog() = default;
};

inline void LogError(const std::string& text) { CServiceLog::Instance().Write(ELogLevel::Error, text); }
inline void LogWarn(const std::string& text) { CServiceLog::Instance().Write(ELogLevel::Warn, text); }
inline void LogInfo(const std::string& text) { CServiceLog::Instance().Write(ELogLevel::Info, text); }
inline void LogDebug(const std::string& text) { CServiceLog::Instance().Write(ELogLevel::Debug, text); }
