#pragma once
// Chromium as the launcher's child: its debugging pipe on descriptors 3 (commands) and
// 4 (answers), its own process group, killed when the launcher dies.
#include <sys/types.h>

#include <string>
#include <vector>

struct ChromiumProcess {
  pid_t pid = -1;
  int toChrome = -1;    // the launcher writes commands here
  int fromChrome = -1;  // and reads answers and events here
};

// The argument vector of a start: the program, our switches, the start URL after "--".
std::vector<std::string> ChromiumCommandLine(const std::string& program, const std::string& profile, bool headless,
                                             const std::string& url);
// Starts it; false (errno set) when the start failed. Call before any thread starts.
bool StartChromium(const std::vector<std::string>& argv, ChromiumProcess* out);
// Ends its whole process group and reaps it.
void StopChromium(ChromiumProcess* process);
