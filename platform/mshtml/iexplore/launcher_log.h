#pragma once
// The launcher's log lines go to its standard error, which its starter may keep.
#include <string>

void LauncherLog(const std::string& text, const char* file, int line);
#define LAUNCHER_LOG(text) LauncherLog((text), __FILE__, __LINE__)
