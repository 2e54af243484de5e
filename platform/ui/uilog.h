#pragma once
// Where the window layer writes its log lines. A deliverable points it at its log
// writer at start-up; until then lines go to standard error.
#include <string>

#include "platform/base/loglevel.h"

// `level` is one of the LOG_LEVEL_* numbers.
typedef void (*UiLogWriter)(int level, const std::wstring& text, const char* sourceFile, int line);

// Process-wide; null restores the standard-error writer. Returns the previous writer.
UiLogWriter SetUiLogWriter(UiLogWriter writer);
// The text is written as it stands, never used as a format.
void UiLog(int level, const std::wstring& text, const char* sourceFile, int line);

// Sees every ERROR (and FATAL) line, whichever writer writes it: the GUI test kit fails a
// test on a missing resource this way. Process-wide; null removes it.
typedef void (*UiErrorObserver)(const std::wstring& text);
void SetUiErrorObserver(UiErrorObserver observer);

#define UI_LOG(level, text) UiLog((level), (text), __FILE__, __LINE__)
