#include "client/web/webcommon/weblog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/base/wide.h"

namespace {

std::mutex& ObserverLock() {
  static std::mutex lock;
  return lock;
}

WebLogObserver& Observer() {
  static WebLogObserver observer;
  return observer;
}

// The threshold is read on every call, as the log writer does.
int Threshold() {
  const char* value = std::getenv("VANTREL_LOG_LEVEL");
  if (!value) return 0;
  static const char* const kNames[] = {"FATAL", "ERROR", "WARN", "INFO", "DEBUG", "TRACE"};
  for (int i = 1; i < 6; ++i)
    if (std::strcmp(value, kNames[i]) == 0) return i;
  return 0;
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

void SetWebLogObserver(WebLogObserver observer) {
  std::lock_guard<std::mutex> hold(ObserverLock());
  Observer() = std::move(observer);
}

void WebLogWrite(int level, std::string_view text, const char* file, int line) {
  {
    std::lock_guard<std::mutex> hold(ObserverLock());
    if (Observer()) Observer()(level, std::string(text));
  }
  if (level > Threshold()) return;
  std::fprintf(stderr, "[%d] %s(%d): %.*s\n", level, BaseName(file), line, static_cast<int>(text.size()), text.data());
}

void WebLogWrite(int level, std::wstring_view text, const char* file, int line) {
  WebLogWrite(level, WideToUtf8(text), file, line);
}
