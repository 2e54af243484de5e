#include "platform/ui/uilog.h"

#include <atomic>
#include <cstdio>

#include "platform/base/wide.h"

namespace {

void WriteToStandardError(int level, const std::wstring& text, const char* sourceFile, int line) {
  if (level > LOG_LEVEL_WARN) return;
  static const char letters[] = "FEW";
  char letter = level >= 0 && level <= 2 ? letters[level] : 'F';
  std::string name = sourceFile ? sourceFile : "";
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  std::fprintf(stderr, "%c-(ui-%s(%d)) %s\n", letter, name.c_str(), line, WideToUtf8(text).c_str());
}

std::atomic<UiLogWriter> g_writer{&WriteToStandardError};
std::atomic<UiErrorObserver> g_errorObserver{nullptr};

}  // namespace

UiLogWriter SetUiLogWriter(UiLogWriter writer) { return g_writer.exchange(writer ? writer : &WriteToStandardError); }

void SetUiErrorObserver(UiErrorObserver observer) { g_errorObserver = observer; }

void UiLog(int level, const std::wstring& text, const char* sourceFile, int line) {
  g_writer.load()(level, text, sourceFile, line);
  if (UiErrorObserver observer = g_errorObserver.load(); observer && level <= LOG_LEVEL_ERROR) observer(text);
}
