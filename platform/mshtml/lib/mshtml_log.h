#pragma once
// The stand-in's log lines: standard error, as the other platform layers write theirs.
#include <string>

namespace vl_mshtml {
void Log(const std::string& text, const char* file, int line);
}
#define MSHTML_LOG(text) ::vl_mshtml::Log((text), __FILE__, __LINE__)
