// A deliverable-like module with its own copy of the log writer.
#include "client/common/log/log.h"

extern "C" VL_EXPORT void LogProbeWrite(const char* text) {
  CLog().Write(LOG_LEVEL_FATAL, std::string(text), __FILE__, __LINE__);
}
extern "C" VL_EXPORT void LogProbeFolder(std::string* folder) { *folder = CLog::GetFolder(); }
