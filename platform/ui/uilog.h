#pragma once
// Where the window layer writes its log lines. A deliverable points it at its log
// writer at start-up; until then lines go to standard error.
#include <string>

enum UiLogLevel { UI_LOG_FATAL = 0, UI_LOG_ERROR = 1, UI_LOG_WARN = 2, UI_LOG_INFO = 3, UI_LOG_DEBUG = 4, UI_LOG_TRACE = 5 };

typedef void (*UiLogWriter)(int level, const std::wstring& text, const char* sourceFile, int line);

// Process-wide; null restores the standard-error writer. Returns the previous writer.
UiLogWriter SetUiLogWriter(UiLogWriter writer);
// The text is written as it stands, never used as a format.
void UiLog(int level, const std::wstring& text, const char* sourceFile, int line);

#define UI_LOG(level, text) UiLog((level), (text), __FILE__, __LINE__)
