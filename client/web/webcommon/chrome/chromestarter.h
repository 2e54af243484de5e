#pragma once
// Starting Chromium with the system's extension loaded from a folder beside the caller.
#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/base/types.h"

struct ChromeStartOptions {
  // Profile folder; empty: VL_CHROME_USER_DATA_DIR, else the user's own
  // ($XDG_CONFIG_HOME or ~/.config)/vantrel/chromium.
  std::string user_data_dir;
  // --headless=new; VL_CHROME_HEADLESS=1 turns it on for every start.
  bool headless = false;
  // Further switches, each one argument.
  std::vector<std::string> extra_switches;
  // Where Chromium's own output goes; empty: nowhere.
  std::string output_file;
  // FALSE: the caller waits for the process itself (waitpid); TRUE: reaped in the background.
  bool reap = true;
  // Chromium is killed when the thread that started it ends (tests and tools, so that no
  // browser outlives an interrupted run).
  bool die_with_starter = false;
};

// The argument vector of a start: the system's switches, those Chromium needs here
// (own profile, no first-run, extensions by command line, no background networking,
// no sandbox only as root), then the start URL after "--" so that it is never read as
// a switch.
std::vector<std::string> ChromeCommandLine(const std::string& browser, const std::string& url,
                                           const std::string& extension_parent, const ChromeStartOptions& options);

// TRUE when Chromium was started; `pid` (optional) receives its process id. It leads a
// process group of its own, unless the program that runs the caller named its host group
// (host_group.h): then it joins that one and ends with that program. Chromium's own pages
// (chrome://…), which it refuses on its command line, open in a new window asked for over
// its DevTools pipe.
BOOL OpenChrome(const std::wstring& browser, const std::wstring& url, const std::wstring& extension_parent);
BOOL OpenChrome(const std::wstring& browser, const std::wstring& url, const std::wstring& extension_parent,
                const ChromeStartOptions& options, pid_t* pid);
